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
    # "Neu laden" in the entry dialog after another writer's change.
    ("Neu laden keeps the old values", "windows/EntryDialogStale.cpp",
     "    fillFields(merge.Record);\n", "    fillFields(typed);\n", "gui_stale_edit", "gui_stale_edit"),
    ("a save after Neu laden is not checked again", "store/KeyList.cpp",
     "    NoteShownLines({id});\n    ReplaceRecord(", "    RecordToEdit(id);\n    ReplaceRecord(",
     "gui_stale_edit", "gui_stale_edit"),
    ("the record Neu laden took in is not what the next save is checked against", "store/BulkChange.cpp",
     "    if (found)\n        seen.Set(id, hash);", "    if (found)\n        seen.Forget({id});",
     "gui_stale_edit", "gui_stale_edit"),
    ("Esc on the stale question writes", "windows/StaleQuestion.cpp",
     "    if (answer == 0)\n", "    if (answer == 0 || answer == 2)\n", "gui_stale_edit", "gui_stale_edit"),
    ("the stale question does not name the differing fields", "windows/EntryDialogStale.cpp",
     "const QString details = stored ? fieldLines(record, *stored) : QString();", "const QString details;",
     "gui_stale_edit", "gui_stale_edit"),
    ("a field both sides changed is not marked after Neu laden", "windows/EntryDialogStale.cpp",
     "const bool clash = std::find(", "const bool clash = false && std::find(", "gui_stale_edit", "gui_stale_edit"),
    ("Neu laden drops the user's change of a field the other writer changed too", "store/StaleMerge.cpp",
     "        if (SameField(base, entered, field))\n", "        if (SameField(base, entered, field) || !SameField(base, stored, field))\n",
     "test_stale_records", "test_stale_records"),
    # Conflict copies: lines that are no records, copies that are none, undo's mode, the command line, the dialog.
    ("a conflict copy's lines that are no records are appended to the key file", "store/ConflictMerge.cpp",
     "            // Not a record the list lacks: it stays in the copy, which then stays too.\n            ++report.NotRecords;",
     "            tail.append(line.text);\n            tail += \"\\r\\n\";",
     "test_conflict_copies", "test_conflict_copies"),
    ("a line with an id but no group number or the wrong fields counts as a record", "store/ConflictMerge.cpp",
     "    if (!fields || !TryStrToInt(rest.substr(0, rest.find(sep))))\n        l.idEnd = Line::kNoId;", "",
     "test_conflict_copies", "test_conflict_copies"),
    ("a conflict copy without any record is merged and deleted", "store/ConflictMerge.cpp",
     "        if (refused)\n            throw RefusalOf(copy);", "        (void)refused;",
     "test_conflict_copies", "test_conflict_copies"),
    ("undo of a merge gives the copy back mode 0600 instead of its own", "store/KeyFileChange.cpp",
     "        int code = ::fchmod(file.fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno;", "        int code = 0;",
     "test_conflict_copies", "test_conflict_copies"),
    ("--merge-conflicts takes any file for a list file and exits 0", "app/CommandLine.cpp",
     "        RequireListFile(listFile);\n", "", "package_command_line", "package_command_line"),
    ("--merge-conflicts stops at a copy without records and merges none after it", "app/CommandLine.cpp",
     "                refused = true;\n                continue;", "                refused = true;\n                break;",
     "package_command_line", "package_command_line"),
    ("the merge dialog counts one record as \"1 Einträge\"", "windows/MergeDialog.cpp",
     "    return QStringLiteral(\"%1 %2\").arg(n).arg(n == 1 ? one : many);",
     "    return QStringLiteral(\"%1 %2\").arg(n).arg(many);", "gui_merge_dialog", "gui_merge_dialog"),
    ("the merge dialog marks no field that differs", "windows/MergeDialog.cpp",
     "            MarkDifferent(listCell);\n            MarkDifferent(copyCell);", "", "gui_merge_dialog", "gui_merge_dialog"),
    ("the merge dialog's choice column is as narrow as its caption", "windows/MergeDialog.cpp",
     "    table->setColumnWidth(choiceColumn, std::max(table->columnWidth(choiceColumn), cell));\n", "",
     "gui_merge_dialog", "gui_merge_dialog"),
    ("a copy the merge kept is offered again in the bar", "windows/MainWindowFollow.cpp",
     "            if (report.NotRecords > 0)\n                conflictBar_->putOffCopy(copy.Path);", "",
     "gui_follow", "gui_follow"),
    # CSV import: case of keys, key finder exports, separator and quotation marks, the file field, small screens.
    ("the CSV import upper-cases keys unless untold", "windows/CsvImportDialog.cpp",
     "    upperCaseCheck->setChecked(false);", "    upperCaseCheck->setChecked(true);",
     "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("the CSV preview shows cells as the file has them, not as stored", "windows/CsvPreviewTable.cpp",
     "            item->setText(stored);", "            item->setText(inFile);",
     "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("without captions the product id column is taken for the keys", "store/CsvColumns.cpp",
     "            weight[i] += shape;", "            weight[i] += shape != kNotKey ? 1 : 0;",
     "test_csv_import", "test_csv_import"),
    ("the CSV separator is not guessed from the caption row", "store/CsvPreview.cpp",
     "        separator = SeparatorOfCaptions(text, utf8);", "        separator = std::nullopt;",
     "test_csv_import", "test_csv_import"),
    ("an unclosed quotation mark swallows the rows after it", "store/CsvReader.cpp",
     "    if (close == std::string_view::npos) {\n        unclosed = true;\n        return {};\n    }\n    if (close + 1",
     "    if (close == std::string_view::npos) {\n        const std::string_view rest = text_.substr(pos_);\n"
     "        pos_ = text_.size();\n        return rest;\n    }\n    if (close + 1",
     "test_csv_import", "test_csv_import"),
    ("a path typed into the CSV import's Datei field loads only on Enter", "windows/CsvImportDialog.cpp",
     "        openTypedFile();\n", "        ;\n", "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("the CSV import dialog says nothing when two columns look like keys", "windows/CsvImportDialog.cpp",
     "keyColumnNote->setVisible(key != kNoColumn && rival != kNoColumn);", "keyColumnNote->setVisible(false);",
     "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("the CSV import dialog does not scroll and outgrows a small screen at large fonts", "windows/CsvImportDialog.cpp",
     "    scroll->setWidgetResizable(true);\n    scroll->setWidget(buildContents());\n    layout->addWidget(scroll, 1);",
     "    layout->addWidget(buildContents(), 1);", "gui_csvimport_dialog", "gui_csvimport_dialog_144dpi"),
    # The road from the CSV import's OK to the rows shown.
    ("the CSV import's new rows are selected a range per row", "windows/ListViewRows.cpp",
     "        if (take && runStart < 0)\n            runStart = row;",
     "        if (take)\n            selection.select(model_->index(row, 0), model_->index(row, lastColumn));",
     "gui_csvimport_shown", "gui_csvimport_shown"),
    ("the CSV import reloads \"Alle\" instead of inserting its rows", "windows/ListViewFollow.cpp",
     "    else\n        follow();\n    selectIdRange(first, last);",
     "    else\n        reload();\n    selectIdRange(first, last);",
     "gui_csvimport_shown", "gui_csvimport_shown"),
    ("the CSV import's own copy of the key file reads as another writer's rewrite", "store/KeyList.cpp",
     "        seen_.Stamp->inode = after->inode;", "        (void)after;",
     "gui_csvimport_shown", "gui_csvimport_shown"),
    ("a long import never lets the window paint its progress", "windows/CommandProgress.cpp",
     "    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);", "",
     "gui_csvimport_shown", "gui_csvimport_shown"),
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
    # The window first, the rows behind it
    ("a close during the load writes the list file and removes the backup", "windows/MainWindow.cpp",
     "    if (view_->loading()) {\n        view_->cancelLoad();", "    if (false) {\n        view_->cancelLoad();",
     "gui_loadbehind", "gui_loadbehind"),
    ("commands that need rows stay enabled while they come", "windows/MainWindowLoad.cpp",
     "            action->setEnabled(false);\n", "", "gui_loadbehind", "gui_loadbehind"),
    ("rows that come behind the window drop the filter typed meanwhile", "windows/ListViewLoad.cpp",
     "    emit rowsLoaded();", "    filterBox_->clear();\n    emit rowsLoaded();", "gui_loadbehind", "gui_loadbehind"),
    ("a read that fails behind the window says nothing", "windows/MainWindowLoad.cpp",
     "            std::rethrow_exception(error);", "            (void)error;", "gui_loadbehind", "gui_loadbehind"),
    ("the watches armed after the first paint do not compare the stamps of the read", "windows/MainWindowLoad.cpp",
     "    if (!view_->loading() && rowsRead_)\n        followFiles(true, true);", "", "gui_loadbehind", "gui_loadbehind"),
    ("a record added here reads the tab anew", "windows/MainWindowRecords.cpp",
     "        view_->showOwnAppends();\n        followFiles(true, false);", "        reloadCurrentTab();",
     "gui_main_window", "gui_main_window"),
    ("own appends are noted from the wrong end of what was written", "store/KeyList.cpp",
     "seen_.Last.size() - static_cast<size_t>(added), static_cast<size_t>(added));",
     "0, static_cast<size_t>(added));", "gui_main_window", "gui_main_window"),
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
