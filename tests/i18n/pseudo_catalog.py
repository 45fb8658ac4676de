#!/usr/bin/env python3
"""Writes a pseudo translation of a .ts catalogue for the window tests: every
text of the sources comes back about 40 % longer, its letters accented and its
lines in brackets, so a cut text shows and a text that never went through the
catalogue stays plain. Placeholders (%1, %n, %L1), mnemonics and markup stay.

pseudo_catalog.py IN.ts OUT.ts
"""
import math
import re
import sys
import xml.etree.ElementTree as ET

ACCENTED = str.maketrans("aeiouycnAEIOUYCN", "áéíöüýçñÅÉÍÖÜÝÇÑ")
# What must come through as it is: placeholders, a mnemonic's letter, tags and entities.
KEPT = re.compile(r"%L?\d|%n|&&|&.|<[^>]*>|&\w+;")


def pseudo_line(line):
    if not line.strip():
        return line
    parts, at = [], 0
    for kept in KEPT.finditer(line):
        parts.append(line[at:kept.start()].translate(ACCENTED))
        parts.append(kept.group())
        at = kept.end()
    parts.append(line[at:].translate(ACCENTED))
    padding = max(1, math.ceil(len(line) * 0.4) - 2)
    return "[" + "".join(parts) + "~" * padding + "]"


def pseudo(text):
    return "\n".join(pseudo_line(line) for line in text.split("\n"))


def main():
    source, target = sys.argv[1:]
    tree = ET.parse(source)
    root = tree.getroot()
    root.set("language", "eo")
    for message in root.iter("message"):
        text = message.findtext("source") or ""
        translation = message.find("translation")
        translation.attrib.pop("type", None)
        forms = list(translation.iter("numerusform"))
        if forms:
            for form in forms:
                form.text = pseudo(text)
        else:
            translation.text = pseudo(text)
    tree.write(target, encoding="utf-8", xml_declaration=True)


if __name__ == "__main__":
    main()
