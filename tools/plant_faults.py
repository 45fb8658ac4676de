#!/usr/bin/env python3
"""Plants known faults one at a time and checks that the suite catches each.

For every fault: edit the source, rebuild the test that should catch it, run
that test (it must fail), restore the source, rebuild and run again (it must
pass). Run from the checkout: python3 tools/plant_faults.py [build-dir] [name...]
The build folder must be configured already. Prints one line per fault.
"""
import os
import signal
import subprocess
import sys

# name, file, text to replace, replacement, build target, ctest name
FAULTS = [
    ("undo of an append skips its sync", "store/KeyFileChange.cpp",
     "    if (khio::sys::Fsync(file.fd) != 0) {\n        const int code = errno;",
     "    if (false) {\n        const int code = errno;",
     "test_durable_calls", "test_durable_calls"),
    ("a write at an offset goes on from its start", "store/TempFiles.cpp",
     "off_t(offset + static_cast<long long>(done))", "off_t(offset)",
     "test_durable_calls", "test_durable_calls"),
    ("the new content is not synced before the rename", "store/TempFiles.cpp",
     "    if (khio::sys::Fsync(fd) != 0)\n        return errno;",
     "    if (false)\n        return errno;",
     "test_durable_calls", "test_durable_calls"),
    ("the folder is not synced after a rename", "store/TempFiles.cpp",
     "    if (fd >= 0) {\n        khio::sys::Fsync(fd);",
     "    if (fd >= 0) {\n        (void)fd;",
     "test_durable_calls", "test_durable_calls"),
    ("the same-key notice leaves out the last group's name", "store/DuplicateKeys.cpp",
     "static_cast<size_t>(holder.Group) <= groupNames.size()", "static_cast<size_t>(holder.Group) < groupNames.size()",
     "test_duplicate_keys", "test_duplicate_keys"),
    ("thorn is no longer one letter in either case", "store/DuplicateKeys.cpp",
     "            if (c != 0xF7)\n                fold[c]", "            if (c != 0xF7 && c != 0xFE)\n                fold[c]",
     "test_duplicate_keys", "test_duplicate_keys"),
    ("saving list settings skips the write-protection check (now the one check inside the rewrite)", "store/Rewrite.cpp",
     "    RequireWritable(real);\n", "", "test_listfile_edit", "test_listfile_edit"),
    ("a copied backup that cannot take the group keeps its group bits", "store/FileIdentity.cpp",
     "    if (now.st_gid != original.st_gid)\n        mode &= ~mode_t(070);", "",
     "test_own_file", "test_own_file"),
    ("the Eintippen choice of the list settings is not saved", "windows/ListSettingsDialog.cpp",
     "    settings.BlockSeparator = static_cast<TypingSeparator>(typingSeparator->currentIndex());\n", "",
     "gui_listsettings", "gui_listsettings"),
    ("a double-click number the list settings do not offer is lost on a save", "windows/ListSettingsDialog.cpp",
     "doubleClick->currentIndex() < 0 ? keptDoubleClick_ :", "doubleClick->currentIndex() < 0 ? DoubleClickAction::OutputWindow :",
     "gui_listsettings", "gui_listsettings"),
    ("the export's import format checks only the key for tabs and line breaks", "store/Export.cpp",
     "(r.Key + r.Remark).find_first_of", "r.Key.find_first_of", "test_export", "test_export"),
    ("an export replaces a file without asking", "windows/ExportDialog.cpp",
     "!ConfirmYesNoDefaultNo(this, QStringLiteral(\"%1 existiert. ", "false && !ConfirmYesNoDefaultNo(this, QStringLiteral(\"%1 existiert. ",
     "gui_listcommands", "gui_listcommands"),
    ("the same-key view keeps an old filter text", "windows/ListViewRows.cpp",
     "    filterBox_->clear();\n    // On \"Alle\"", "    // On \"Alle\"", "gui_listview", "gui_listview"),
    ("the output window offers itself when typing cannot work", "windows/OutputWindow.cpp",
     "TypeKeyCommand(this, key_, typing_, false);", "TypeKeyCommand(this, key_, typing_, true);", "gui_typekey", "gui_typekey"),
    ("the block in which typing stopped counts as typed", "autotype/x11/XTyper.cpp",
     "        if (auto stop = typeAll(plan.Blocks[i]))\n            return Ended(*stop, request, static_cast<int>(i));",
     "        if (auto stop = typeAll(plan.Blocks[i]))\n            return Ended(*stop, request, static_cast<int>(i) + 1);",
     "test_typing_x11", "test_typing_x11"),
    # The behaviours of this round.
    ("Neu asks before replacing a key file with Ja as the default", "windows/NewListDialog.cpp",
     "if (fileExists(keyPath) && !ConfirmYesNoDefaultNo(", "if (fileExists(keyPath) && !ConfirmYesNo(",
     "gui_newlist_dialog", "gui_newlist_dialog"),
    ("typing starts while the shortcut is still held", "autotype/x11/XTyper.cpp",
     "    WaitForKeysUp(display.get(), 1s);", "", "test_typing_x11", "test_typing_x11"),
    ("the window no longer follows its files", "windows/MainWindowFollow.cpp",
     "    connect(follower_, &ListFollower::filesChanged, this, &MainWindow::followFiles);\n", "",
     "gui_follow", "gui_follow"),
    ("edit, delete and move write over another writer's change", "store/BulkChange.cpp",
     "if (how.seen && how.over == WriteOver::IfUnchanged)", "if (false)",
     "test_stale_records", "test_stale_records"),
    ("a merge keeps only the list's side of a record both changed", "store/ConflictMerge.cpp",
     "return it == choices.Differing.end() ? Take::Both : it->second;", "return it == choices.Differing.end() ? Take::List : it->second;",
     "test_conflict_copies", "test_conflict_copies"),
    ("an error box decodes a file name as Windows-1252", "appkit/Cp1252.cpp",
     "        shown += FromPath(path.Path);", "        shown += FromCp1252(path.Path);",
     "gui_paths_in_errors", "gui_paths_in_errors"),
    ("a key file copy's records keep the other machine's group numbers", "store/KeyList.cpp",
     "MergeConflictCopy(state_, copy, choices, &lastChange_, CopyGroupsFor(copy));",
     "MergeConflictCopy(state_, copy, choices, &lastChange_);",
     "test_conflict_copies", "test_conflict_copies"),
    ("undo of a list file merge writes over an edit made since", "store/KeyFileChange.cpp",
     "        return ListFileAsLeft(change.listFile);", "        return true;",
     "test_conflict_copies", "test_conflict_copies"),
    ("undo of an import puts the list file back over an edit made since", "store/KeyFileChange.cpp",
     "ListFileOnly && ListFileAsLeft(change.listFile))", "ListFileOnly && !change.listFile.path.empty())",
     "test_csv_import", "test_csv_import"),
    ("the CSV reader drops one of two doubled quotation marks", "store/CsvReader.cpp",
     "        built += '\"';", "", "test_csv_import", "test_csv_import"),
    ("a line break in the second block of a long CSV cell is kept", "store/CsvCells.cpp",
     "_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))", "_mm_cmpeq_epi8(v, lf)",
     "test_csv_import", "test_csv_import"),
    ("the same-key set puts keys in the wrong place when it grows", "store/DuplicateKeys.cpp",
     "size_t i = (slot >> 32) & mask;", "size_t i = (slot >> 33) & mask;", "test_duplicate_keys", "test_duplicate_keys"),
    ("Tab walks the cells of the CSV preview instead of leaving it", "windows/CsvImportDialog.cpp",
     "    previewTable->setTabKeyNavigation(false);\n", "", "gui_accessibility", "gui_accessibility"),
    ("undo of a CSV import leaves the tabs of the groups it took back", "windows/MainWindowLists.cpp",
     "        if (listFileBack) {", "        if (false) {", "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("a CSV file beginning with a blank line takes its captions for a record", "store/CsvImport.cpp",
     "            if (fields_.size() == 1 && fields_[0].empty())\n                continue;\n", "",
     "test_csv_import", "test_csv_import"),
    ("a new list whose list file cannot be written leaves the key file replaced", "store/NewList.cpp",
     "            TakeBack(state, replaced);", "            (void)state;", "test_keyfile_update", "test_keyfile_update"),
    # Fitting the screen and the font, the merge item, the undo tool tip, the delete question.
    ("the delete question for one record speaks of several", "windows/MainWindowLists.cpp",
     "records.size() == 1 ?", "records.size() == 0 ?", "gui_listcommands", "gui_listcommands"),
    ("the list file's column widths show as stored whatever the font", "windows/ListView.cpp",
     "header->resizeSection(c, ShownWidth(width, scale));", "header->resizeSection(c, std::max(width, 0));",
     "gui_columnwidths", "gui_columnwidths_dpi144"),
    ("the column widths go back into the list file as shown", "windows/ListView.cpp",
     "widths.push_back(shown == ShownWidth(before, scale) ? before : static_cast<int>(std::lround(shown / scale)));",
     "widths.push_back(shown);", "gui_columnwidths", "gui_columnwidths_dpi144"),
    ("the greyed undo item does not say why", "windows/MainWindowLists.cpp",
     "const char* refused = can ? nullptr : list_.WhyNoUndo();", "const char* refused = nullptr;",
     "gui_listcommands", "gui_listcommands"),
    ("the file menu has no item to merge conflict copies", "windows/MainWindow.cpp",
     '{Where::FileMenu, "mergeConflictsItem"', '{Where::Popup, "mergeConflictsItem"',
     "gui_listcommands", "gui_listcommands"),
    ("the merge item is enabled without conflict copies", "windows/MainWindowFollow.cpp",
     "mergeCopies_->setEnabled(!copies.empty());", "mergeCopies_->setEnabled(true);",
     "gui_listcommands", "gui_listcommands"),
    ("the greyed undo blames the key file when the list file changed", "store/KeyFileChange.cpp",
     "    if (change.kind == KeyFileChange::Kind::ListFileOnly)\n        return \"R",
     "    if (false)\n        return \"R", "test_bulk_change", "test_bulk_change"),
    ("the list settings dialog opens wider than a screen of 1280 pixels", "windows/ListSettingsDialog.cpp",
     "    resize(560, 340);", "    resize(1300, 340);", "gui_dialogs_fit", "gui_dialogs_fit"),
]


def run(cmd, cwd=None):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")


def check(build, name, path, old, new, target, test):
    with open(path, encoding="latin-1") as f:
        original = f.read()
    if original.count(old) != 1:
        return f"SKIP  {name}: the text to replace is not found once in {path}"
    try:
        with open(path, "w", encoding="latin-1") as f:
            f.write(original.replace(old, new))
        built = run(["cmake", "--build", build, "-j2", "--target", target])
        if built.returncode != 0:
            return f"ERROR {name}: the planted fault does not build\n{built.stdout[-2000:]}"
        planted = run(["ctest", "-R", f"^{test}$", "--output-on-failure"], cwd=build)
    finally:
        with open(path, "w", encoding="latin-1") as f:
            f.write(original)
    run(["cmake", "--build", build, "-j2", "--target", target])
    restored = run(["ctest", "-R", f"^{test}$"], cwd=build)
    caught = planted.returncode != 0
    clean = restored.returncode == 0
    return f"{'CAUGHT' if caught and clean else 'MISSED' if clean else 'BROKEN'} {name} [{test}] {failure_message(planted.stdout)}"


def failure_message(output):
    """The first failure a test printed: GoogleTest's "Failure" with the lines
    that say what differed, or Qt Test's "FAIL!" with its location."""
    lines = output.splitlines()
    for i, line in enumerate(lines):
        if ": Failure" in line or "FAIL!" in line:
            said = [line.strip()]
            for more in lines[i + 1:i + 6]:
                if more.startswith("[") or not more.strip():
                    break
                said.append(more.strip())
            return " | ".join(said)[:600]
    return next((l.strip() for l in lines if "Subprocess aborted" in l or "Timeout" in l), "")


def main():
    # A stop by signal still restores the source through check()'s finally.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    wanted = set(sys.argv[2:])
    env_ok = os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    for name, path, old, new, target, test in FAULTS:
        if wanted and name not in wanted and target not in wanted:
            continue
        print(check(build, name, path, old, new, target, test), flush=True)


if __name__ == "__main__":
    main()
