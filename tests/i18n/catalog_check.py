#!/usr/bin/env python3
"""Checks that a committed .ts catalogue is what lupdate makes of the sources:
lupdate runs over the source folders into a copy of it, and every message that
copy holds as unfinished (a text the sources have and the catalogue lacks),
obsolete or vanished (one the sources no longer have) or with an empty
translation is named, and the check fails.

catalog_check.py LUPDATE SOURCE_ROOT CATALOGUE FOLDER...
"""
import os
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def updated_copy(lupdate, root, catalogue, folders, scratch):
    copy = os.path.join(scratch, os.path.basename(catalogue))
    shutil.copyfile(catalogue, copy)
    ran = subprocess.run([lupdate, "-locations", "none", "-source-language", "de_DE", "-target-language", "en",
                          *folders, "-ts", copy], cwd=root, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    if ran.returncode != 0:
        sys.exit(f"lupdate failed:\n{ran.stdout}")
    return copy


def faults(catalogue):
    found = []
    for context in ET.parse(catalogue).getroot().iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            translation = message.find("translation")
            state = translation.get("type") if translation is not None else "missing"
            forms = [f.text for f in translation.iter("numerusform")] if translation is not None else []
            empty = translation is None or not (translation.text or any(forms))
            if state or empty:
                found.append(f"{name}: {message.findtext('source')!r} ({state or 'empty translation'})")
    return found


def main():
    lupdate, root, catalogue, *folders = sys.argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        found = faults(updated_copy(lupdate, root, catalogue, folders, scratch))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} message(s) of {os.path.basename(catalogue)} out of step with the sources; "
              "run lupdate as in the catalogue's CMakeLists and translate them")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
