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
    ("undo of an append skips its sync", "store/keyfile/KeyFileChange.cpp",
     "    if (khio::sys::Fsync(file.fd) != 0) {\n        const int code = errno;",
     "    if (false) {\n        const int code = errno;",
     "test_durable_calls", "test_durable_calls"),
    ("a write at an offset goes on from its start", "store/files/TempFiles.cpp",
     "off_t(offset + static_cast<long long>(done))", "off_t(offset)",
     "test_durable_calls", "test_durable_calls"),
    ("the new content is not synced before the rename", "store/files/TempFiles.cpp",
     "    if (khio::sys::Fsync(fd) != 0)\n        return errno;",
     "    if (false)\n        return errno;",
     "test_durable_calls", "test_durable_calls"),
    ("the folder is not synced after a rename", "store/files/TempFiles.cpp",
     "    if (fd >= 0) {\n        khio::sys::Fsync(fd);",
     "    if (fd >= 0) {\n        (void)fd;",
     "test_durable_calls", "test_durable_calls"),
    ("the same-key notice leaves out the last group's name", "store/keyfile/DuplicateKeys.cpp",
     "static_cast<size_t>(holder.Group) <= groupNames.size()", "static_cast<size_t>(holder.Group) < groupNames.size()",
     "test_duplicate_keys", "test_duplicate_keys"),
    ("thorn is no longer one letter in either case", "store/keyfile/DuplicateKeys.cpp",
     "            if (c != 0xF7)\n                fold[c]", "            if (c != 0xF7 && c != 0xFE)\n                fold[c]",
     "test_duplicate_keys", "test_duplicate_keys"),
    ("saving list settings skips the write-protection check (now the one check inside the rewrite)", "store/files/Rewrite.cpp",
     "    RequireWritable(real);\n", "", "test_listfile_edit", "test_listfile_edit"),
    ("a copied backup that cannot take the group keeps its group bits", "store/files/FileIdentity.cpp",
     "    if (now.st_gid != original.st_gid)\n        mode &= ~mode_t(070);", "",
     "test_own_file", "test_own_file"),
    ("the Eintippen choice of the list settings is not saved", "windows/lists/ListSettingsDialog.cpp",
     "    settings.BlockSeparator = static_cast<TypingSeparator>(typingSeparator->currentIndex());\n", "",
     "gui_listsettings", "gui_listsettings"),
    ("a double-click number the list settings do not offer is lost on a save", "windows/lists/ListSettingsDialog.cpp",
     "doubleClick->currentIndex() < 0 ? keptDoubleClick_ :", "doubleClick->currentIndex() < 0 ? DoubleClickAction::OutputWindow :",
     "gui_listsettings", "gui_listsettings"),
    ("the export's import format checks only the key for tabs and line breaks", "store/exchange/Export.cpp",
     "(r.Key + r.Remark).find_first_of", "r.Key.find_first_of", "test_export", "test_export"),
    ("an export replaces a file without asking", "windows/export/ExportDialog.cpp",
     "!ConfirmYesNoDefaultNo(this, tr(\"%1 existiert. ", "false && !ConfirmYesNoDefaultNo(this, tr(\"%1 existiert. ",
     "gui_listcommands", "gui_listcommands"),
    ("the same-key view keeps an old filter text", "windows/main/ListViewRows.cpp",
     "    filterBox_->clear();\n    // On \"Alle\"", "    // On \"Alle\"", "gui_listview", "gui_listview"),
    ("the output window offers itself when typing cannot work", "windows/output/OutputWindow.cpp",
     "TypeKeyCommand(this, key_, typing_, false);", "TypeKeyCommand(this, key_, typing_, true);", "gui_typekey", "gui_typekey"),
    ("the block in which typing stopped counts as typed", "autotype/x11/XTyper.cpp",
     "        if (auto stop = typeAll(plan.Blocks[i]))\n            return Ended(*stop, request, static_cast<int>(i));",
     "        if (auto stop = typeAll(plan.Blocks[i]))\n            return Ended(*stop, request, static_cast<int>(i) + 1);",
     "test_typing_x11", "test_typing_x11"),
    # The behaviours of this round.
    ("Neu asks before replacing a key file with Ja as the default", "windows/lists/NewListDialog.cpp",
     "if (fileExists(keyPath) && !ConfirmYesNoDefaultNo(", "if (fileExists(keyPath) && !ConfirmYesNo(",
     "gui_newlist_dialog", "gui_newlist_dialog"),
    ("typing starts while the shortcut is still held", "autotype/x11/XTyper.cpp",
     "    WaitForKeysUp(display.get(), 1s);", "", "test_typing_x11", "test_typing_x11"),
    ("the window no longer follows its files", "windows/main/MainWindowFollow.cpp",
     "    connect(follower_, &ListFollower::filesChanged, this, &MainWindow::followFiles);\n", "",
     "gui_follow", "gui_follow"),
    ("edit, delete and move write over another writer's change", "store/keyfile/BulkChange.cpp",
     "if (how.seen && how.over == WriteOver::IfUnchanged)", "if (false)",
     "test_stale_records", "test_stale_records"),
    ("a merge keeps only the list's side of a record both changed", "store/sync/ConflictMerge.cpp",
     "return it == choices.Differing.end() ? Take::Both : it->second;", "return it == choices.Differing.end() ? Take::List : it->second;",
     "test_conflict_copies", "test_conflict_copies"),
    ("an error box decodes a file name as Windows-1252", "appkit/ErrorText.cpp",
     "        shown += FromPath(arg.Bytes);", "        shown += FromCp1252(arg.Bytes);",
     "gui_paths_in_errors", "gui_paths_in_errors"),
    ("a key file copy's records keep the other machine's group numbers", "store/KeyList.cpp",
     "MergeConflictCopy(state_, copy, choices, &lastChange_, CopyGroupsFor(copy));",
     "MergeConflictCopy(state_, copy, choices, &lastChange_);",
     "test_conflict_copies", "test_conflict_copies"),
    ("undo of a list file merge writes over an edit made since", "store/keyfile/KeyFileChange.cpp",
     "        return ListFileAsLeft(change.listFile);", "        return true;",
     "test_conflict_copies", "test_conflict_copies"),
    ("undo of an import puts the list file back over an edit made since", "store/keyfile/KeyFileChange.cpp",
     "ListFileOnly && ListFileAsLeft(change.listFile))", "ListFileOnly && !change.listFile.path.empty())",
     "test_csv_import", "test_csv_import"),
    ("the CSV reader drops one of two doubled quotation marks", "store/exchange/CsvReader.cpp",
     "        built += '\"';", "", "test_csv_import", "test_csv_import"),
    ("a line break in the second block of a long CSV cell is kept", "store/exchange/CsvCells.cpp",
     "_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf))", "_mm_cmpeq_epi8(v, lf)",
     "test_csv_import", "test_csv_import"),
    ("the same-key set puts keys in the wrong place when it grows", "store/keyfile/DuplicateKeys.cpp",
     "size_t i = (slot >> 32) & mask;", "size_t i = (slot >> 33) & mask;", "test_duplicate_keys", "test_duplicate_keys"),
    ("Tab walks the cells of the CSV preview instead of leaving it", "windows/imports/CsvImportDialog.cpp",
     "    previewTable->setTabKeyNavigation(false);\n", "", "gui_accessibility", "gui_accessibility"),
    ("undo of a CSV import leaves the tabs of the groups it took back", "windows/main/MainWindowLists.cpp",
     "        if (listFileBack) {", "        if (false) {", "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("a CSV file beginning with a blank line takes its captions for a record", "store/exchange/CsvImport.cpp",
     "            if (fields_.size() == 1 && fields_[0].empty())\n                continue;\n", "",
     "test_csv_import", "test_csv_import"),
    ("a new list whose list file cannot be written leaves the key file replaced", "store/NewList.cpp",
     "            TakeBack(state, replaced);", "            (void)state;", "test_keyfile_update", "test_keyfile_update"),
    # "Neu laden" in the entry dialog after another writer's change.
    ("Neu laden keeps the old values", "windows/entry/EntryDialogStale.cpp",
     "    fillFields(merge.Record);\n", "    fillFields(typed);\n", "gui_stale_edit", "gui_stale_edit"),
    ("a save after Neu laden is not checked again", "store/KeyList.cpp",
     "    NoteShownLines({id});\n    ReplaceRecord(", "    RecordToEdit(id);\n    ReplaceRecord(",
     "gui_stale_edit", "gui_stale_edit"),
    ("the record Neu laden took in is not what the next save is checked against", "store/keyfile/BulkChange.cpp",
     "    if (found)\n        seen.Set(id, hash);", "    if (found)\n        seen.Forget({id});",
     "gui_stale_edit", "gui_stale_edit"),
    ("Esc on the stale question writes", "windows/common/StaleQuestion.cpp",
     "    if (answer == 0)\n", "    if (answer == 0 || answer == 2)\n", "gui_stale_edit", "gui_stale_edit"),
    ("the stale question does not name the differing fields", "windows/entry/EntryDialogStale.cpp",
     "const QString details = stored ? fieldLines(record, *stored) : QString();", "const QString details;",
     "gui_stale_edit", "gui_stale_edit"),
    ("a field both sides changed is not marked after Neu laden", "windows/entry/EntryDialogStale.cpp",
     "const bool clash = std::find(", "const bool clash = false && std::find(", "gui_stale_edit", "gui_stale_edit"),
    ("Neu laden drops the user's change of a field the other writer changed too", "store/keyfile/StaleMerge.cpp",
     "        if (SameField(base, entered, field))\n", "        if (SameField(base, entered, field) || !SameField(base, stored, field))\n",
     "test_stale_records", "test_stale_records"),
    # Conflict copies: lines that are no records, copies that are none, undo's mode, the command line, the dialog.
    ("a conflict copy's lines that are no records are appended to the key file", "store/sync/ConflictMerge.cpp",
     "            // Not a record the list lacks: it stays in the copy, which then stays too.\n            ++report.NotRecords;",
     "            tail.append(line.text);\n            tail += \"\\r\\n\";",
     "test_conflict_copies", "test_conflict_copies"),
    ("a line with an id but no group number or the wrong fields counts as a record", "store/sync/ConflictMerge.cpp",
     "    if (!fields || !TryStrToInt(rest.substr(0, rest.find(sep))))\n        l.idEnd = Line::kNoId;", "",
     "test_conflict_copies", "test_conflict_copies"),
    ("a conflict copy without any record is merged and deleted", "store/sync/ConflictMerge.cpp",
     "        if (refused)\n            throw RefusalOf(copy);", "        (void)refused;",
     "test_conflict_copies", "test_conflict_copies"),
    ("undo of a merge gives the copy back mode 0600 instead of its own", "store/keyfile/KeyFileChange.cpp",
     "        int code = ::fchmod(file.fd, static_cast<mode_t>(mode)) == 0 ? 0 : errno;", "        int code = 0;",
     "test_conflict_copies", "test_conflict_copies"),
    ("--merge-conflicts takes any file for a list file and exits 0", "app/CommandLine.cpp",
     "        RequireListFile(listFile);\n", "", "package_command_line", "package_command_line"),
    ("--merge-conflicts stops at a copy without records and merges none after it", "app/CommandLine.cpp",
     "                refused = true;\n                continue;", "                refused = true;\n                break;",
     "package_command_line", "package_command_line"),
    ("the merge dialog counts one record as \"1 Einträge\"", "windows/sync/MergeDialog.cpp",
     "n == 1 ? QCoreApplication::translate(\"MergeDialog\", \"1 Eintrag\")",
     "false ? QCoreApplication::translate(\"MergeDialog\", \"1 Eintrag\")", "gui_merge_dialog", "gui_merge_dialog"),
    ("the merge dialog marks no field that differs", "windows/sync/MergeDialog.cpp",
     "            MarkDifferent(listCell);\n            MarkDifferent(copyCell);", "", "gui_merge_dialog", "gui_merge_dialog"),
    ("the merge dialog's choice column is as narrow as its caption", "windows/sync/MergeDialog.cpp",
     "    table->setColumnWidth(choiceColumn, std::max(table->columnWidth(choiceColumn), cell));\n", "",
     "gui_merge_dialog", "gui_merge_dialog"),
    ("a copy the merge kept is offered again in the bar", "windows/main/MainWindowFollow.cpp",
     "            if (report.NotRecords > 0)\n                conflictBar_->putOffCopy(copy.Path);", "",
     "gui_follow", "gui_follow"),
    # CSV import: case of keys, key finder exports, separator and quotation marks, the file field, small screens.
    ("the CSV import upper-cases keys unless untold", "windows/imports/CsvImportDialog.cpp",
     "    upperCaseCheck->setChecked(false);", "    upperCaseCheck->setChecked(true);",
     "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("the CSV preview shows cells as the file has them, not as stored", "windows/imports/CsvPreviewTable.cpp",
     "            item->setText(stored);", "            item->setText(inFile);",
     "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("without captions the product id column is taken for the keys", "store/exchange/CsvColumns.cpp",
     "            weight[i] += shape;", "            weight[i] += shape != kNotKey ? 1 : 0;",
     "test_csv_import", "test_csv_import"),
    ("the CSV separator is not guessed from the caption row", "store/exchange/CsvPreview.cpp",
     "        separator = SeparatorOfCaptions(text, utf8);", "        separator = std::nullopt;",
     "test_csv_import", "test_csv_import"),
    ("an unclosed quotation mark swallows the rows after it", "store/exchange/CsvReader.cpp",
     "    if (close == std::string_view::npos) {\n        unclosed = true;\n        return {};\n    }\n    if (close + 1",
     "    if (close == std::string_view::npos) {\n        const std::string_view rest = text_.substr(pos_);\n"
     "        pos_ = text_.size();\n        return rest;\n    }\n    if (close + 1",
     "test_csv_import", "test_csv_import"),
    ("a path typed into the CSV import's Datei field loads only on Enter", "windows/imports/CsvImportDialog.cpp",
     "        openTypedFile();\n", "        ;\n", "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("the CSV import dialog says nothing when two columns look like keys", "windows/imports/CsvImportDialog.cpp",
     "keyColumnNote->setVisible(key != kNoColumn && rival != kNoColumn);", "keyColumnNote->setVisible(false);",
     "gui_csvimport_dialog", "gui_csvimport_dialog"),
    ("the CSV import dialog does not scroll and outgrows a small screen at large fonts", "windows/imports/CsvImportDialog.cpp",
     "    scroll->setWidgetResizable(true);\n    scroll->setWidget(buildContents());\n    layout->addWidget(scroll, 1);",
     "    layout->addWidget(buildContents(), 1);", "gui_csvimport_dialog", "gui_csvimport_dialog_144dpi"),
    # The road from the CSV import's OK to the rows shown.
    ("the CSV import's new rows are selected a range per row", "windows/main/ListViewRows.cpp",
     "        if (take && runStart < 0)\n            runStart = row;",
     "        if (take)\n            selection.select(model_->index(row, 0), model_->index(row, lastColumn));",
     "gui_csvimport_shown", "gui_csvimport_shown"),
    ("the CSV import reloads \"Alle\" instead of inserting its rows", "windows/main/ListViewFollow.cpp",
     "    else\n        follow();\n    selectIdRange(first, last);",
     "    else\n        reload();\n    selectIdRange(first, last);",
     "gui_csvimport_shown", "gui_csvimport_shown"),
    ("the CSV import's own copy of the key file reads as another writer's rewrite", "store/KeyList.cpp",
     "        seen_.Stamp->inode = after->inode;", "        (void)after;",
     "gui_csvimport_shown", "gui_csvimport_shown"),
    ("a long import never lets the window paint its progress", "windows/main/CommandProgress.cpp",
     "    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);", "",
     "gui_csvimport_shown", "gui_csvimport_shown"),
    # Fitting the screen and the font, the merge item, the undo tool tip, the delete question.
    ("the delete question for one record speaks of several", "windows/main/MainWindowLists.cpp",
     "records.size() == 1 ?", "records.size() == 0 ?", "gui_listcommands", "gui_listcommands"),
    ("the list file's column widths show as stored whatever the font", "windows/main/ListView.cpp",
     "header->resizeSection(c, ShownWidth(width, scale));", "header->resizeSection(c, std::max(width, 0));",
     "gui_columnwidths", "gui_columnwidths_dpi144"),
    ("the column widths go back into the list file as shown", "windows/main/ListView.cpp",
     "widths.push_back(shown == ShownWidth(before, scale) ? before : static_cast<int>(std::lround(shown / scale)));",
     "widths.push_back(shown);", "gui_columnwidths", "gui_columnwidths_dpi144"),
    ("the greyed undo item does not say why", "windows/main/MainWindowLists.cpp",
     "const std::optional<MessageCode> refused = can ? std::nullopt : list_.WhyNoUndo();",
     "const std::optional<MessageCode> refused = std::nullopt;",
     "gui_listcommands", "gui_listcommands"),
    ("the file menu has no item to merge conflict copies", "windows/main/MainWindow.cpp",
     '{Where::FileMenu, "mergeConflictsItem"', '{Where::Popup, "mergeConflictsItem"',
     "gui_listcommands", "gui_listcommands"),
    ("the merge item is enabled without conflict copies", "windows/main/MainWindowFollow.cpp",
     "mergeCopies_->setEnabled(!copies.empty());", "mergeCopies_->setEnabled(true);",
     "gui_listcommands", "gui_listcommands"),
    # the windows in English
    ("the command table's captions skip the translation", "windows/main/MainWindow.cpp",
     "new QAction(tr(command.caption), place)", "new QAction(QString::fromUtf8(command.caption), place)",
     "gui_english", "gui_english"),
    ("the import counts stay German in English", "windows/imports/CsvOutcomeText.cpp",
     "return n == 1 ? Tr(one) : Tr(many).arg(CountText(qint64(n)));",
     "return n == 1 ? QString::fromUtf8(one) : QString::fromUtf8(many).arg(CountText(qint64(n)));", "gui_english", "gui_english"),
    ("the upper-case hint of the entry dialog is left out of the translation", "windows/entry/EntryDialog.cpp",
     "tr(\"Nach Verlassen des Feldes Schl", "QString::fromUtf8(\"Nach Verlassen des Feldes Schl",
     "gui_english", "gui_english"),
    ("the output window's type button keeps its caption where the menu bar has no room", "windows/output/OutputWindow.cpp",
     "        typeKeyButton->setToolButtonStyle(Qt::ToolButtonIconOnly);\n", "",
     "gui_texts_fit", "gui_texts_fit_dpi144_pseudo"),
    # The rooms: a room of the store that sees the whole tree could include a room above it.
    ("the key file's room sees every folder of the tree", "store/keyfile/CMakeLists.txt",
     "keyhoards_export_own_headers(khstore_keyfile)\n",
     "keyhoards_export_own_headers(khstore_keyfile)\ntarget_include_directories(khstore_keyfile PRIVATE ${PROJECT_SOURCE_DIR})\n",
     "khstore_keyfile", "layers_khstore_keyfile"),
    # Man pages, menu entries and the software-centre file in English and German.
    ("the German man pages are installed over the English ones", "share/CMakeLists.txt",
     "DESTINATION ${CMAKE_INSTALL_MANDIR}/${language}/man1)", "DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)",
     "keyhoards_compressed_docs", "package_unpacked"),
    ("the English man pages are made from the German ones", "share/CMakeLists.txt",
     "configure_file(man/${folder}${page}.1 ", "configure_file(man/de/${page}.1 ",
     "keyhoards_compressed_docs", "package_man_pages"),
    ("the English man page leaves out --merge-conflicts", "share/man/keyhoards.1",
     ".BI \\-\\-merge\\-conflicts \" LISTFILE\"\n", "",
     "keyhoards_compressed_docs", "package_man_pages"),
    ("the German man page holds a request groff does not know", "share/man/de/keyhoards.1",
     ".BR UMGEBUNG ).\n", ".BR UMGEBUNG ).\n.XY\n",
     "keyhoards_compressed_docs", "package_man_keyhoards_de"),
    ("a menu entry's German comment is the English one", "share/applications/de.keyhoards.rowstamp.desktop",
     "Comment[de]=Eine ", "Comment[de]=Convert a key file of the older layout by numbering its lines\nX-Was=Eine ",
     "keyhoards_compressed_docs", "package_unpacked"),
    ("the AppStream file's English paragraph on rowstamp is tagged German", "share/metainfo/de.keyhoards.keyhoards.metainfo.xml",
     "<p>\n      rowstamp, installed", "<p xml:lang=\"de\">\n      rowstamp, installed",
     "keyhoards_compressed_docs", "package_unpacked"),
    # languages: the choice, the catalogues, the tests in English and the pseudo language
    ("a German locale gets English", "appkit/UiLanguage.cpp",
     "        if (language == QLocale::German)\n            return UiLanguage::German;",
     "        if (false)\n            return UiLanguage::German;", "i18n_uilanguage", "i18n_uilanguage"),
    ("the C locale gets German", "appkit/UiLanguage.cpp",
     "    }\n    return UiLanguage::English;", "    }\n    return UiLanguage::German;",
     "i18n_uilanguage", "i18n_uilanguage"),
    ("an English box keeps the toolkit's German buttons", "appkit/ProgramTexts.cpp",
     "InstallToolkitTexts(app, locale);", "InstallToolkitTexts(app, QLocale(QLocale::German));",
     "i18n_box_language", "i18n_box_language"),
    ("the program's catalogue is not found among the resources", "appkit/ProgramTexts.cpp",
     '":/i18n/%1_en.qm"', '":/i18n/%1.qm"', "i18n_box_language", "i18n_box_language"),
    ("the help stays German in an English locale", "appkit/TerminalTexts.cpp",
     "if (!catalogues().empty() || SystemUiLanguage() == UiLanguage::German)", "if (true)",
     "package_command_line", "package_command_line"),
    ("a changed text is left out of the catalogue", "windowkit/UpdateRun.cpp",
     '"Sie haben die aktuelle Version."', '"Sie haben die neueste Version."',
     "khwindowkit", "i18n_lupdate_check_keyhoards"),
    ("the catalogue holds an unfinished translation", "translations/keyhoards_en.ts",
     "<translation>Access denied.</translation>", '<translation type="unfinished">Access denied.</translation>',
     "khtranslations", "i18n_lupdate_check_keyhoards"),
    ("the pseudo language is hardly longer", "tests/i18n/pseudo_catalog.py",
     "padding = max(1, math.ceil(len(line) * 0.4) - 2)", "padding = 1",
     "i18n_test_language", "i18n_test_language_pseudo"),
    ("window tests ignore the language asked for", "tests/support/TestLanguage.cpp",
     "        InstallProgramTexts(*QCoreApplication::instance(), UiLanguage::English, kCatalogs);\n",
     "        (void)kCatalogs;\n",
     "i18n_test_language", "i18n_test_language_en"),
    ("the German detector misses umlauts", "tests/support/GermanText.cpp",
     "    if (umlaut.match(plain).hasMatch())\n        return true;", "",
     "i18n_no_german_rowstamp", "i18n_no_german_rowstamp"),
    ("the text walker skips tool tips", "tests/support/ShownTexts.cpp",
     '    add(texts, widget, "tool tip", widget->toolTip());\n', "",
     "i18n_no_german_rowstamp", "i18n_no_german_rowstamp"),
    ("a rowstamp button stays German in English", "rowstamp/ConverterWindow.cpp",
     'new QPushButton(tr("Schliessen"), this)', 'new QPushButton(QStringLiteral("Schliessen"), this)',
     "i18n_no_german_rowstamp", "i18n_no_german_rowstamp"),
    ("mnemonics that differ only in case do not clash", "tests/support/Mnemonics.cpp",
     "return text[i + 1].toLower();", "return text[i + 1];",
     "i18n_mnemonics_rowstamp", "i18n_mnemonics_rowstamp"),
    ("the greyed undo blames the key file when the list file changed", "store/keyfile/KeyFileChange.cpp",
     "    if (change.kind == KeyFileChange::Kind::ListFileOnly)\n        return MessageCode::",
     "    if (false)\n        return MessageCode::", "test_bulk_change", "test_bulk_change"),
    ("the list settings dialog opens wider than a screen of 1280 pixels", "windows/lists/ListSettingsDialog.cpp",
     "    resize(560, 340);", "    resize(1300, 340);", "gui_dialogs_fit", "gui_dialogs_fit"),
    # The store's messages in the user's language, numbers and times in the user's locale.
    ("an error is shown as its German text in every language", "appkit/ErrorText.cpp",
     "    return StoreText(error.message());", "    return FromCp1252(error.text());",
     "test_store_texts", "test_store_texts"),
    ("a store message's arguments are filled one after another, a \"%1\" in a file name filled again",
     "appkit/ErrorText.cpp",
     "    WalkTemplate(\n        std::string_view(tmpl.constData(), static_cast<size_t>(tmpl.size())),",
     "    shown = QString::fromUtf8(tmpl);\n    for (const MessageArg& arg : message.Args) {\n"
     "        QString one;\n        AppendArg(arg, one);\n        shown = shown.arg(one);\n    }\n"
     "    return shown;\n    WalkTemplate(\n        std::string_view(tmpl.constData(), static_cast<size_t>(tmpl.size())),",
     "test_store_texts", "test_store_texts"),
    ("the German store texts carry their umlauts as UTF-8", "store/base/Message.cpp",
     "        out += Cp1252Byte(c);", "        out += utf8.substr(i, length);",
     "test_store_texts", "test_store_texts"),
    ("a count in a store message is shown without the locale's group separator", "appkit/ErrorText.cpp",
     "        shown += CountText(QString::fromLatin1(arg.Bytes).toLongLong());",
     "        shown += FromCp1252(arg.Bytes);", "test_store_texts", "test_store_texts"),
    ("German counts gain a group separator", "appkit/LocaleText.cpp",
     "        locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);", "",
     "test_store_texts", "test_store_texts"),
    ("a conflict copy's time loses its seconds outside German", "appkit/LocaleText.cpp",
     "        format.replace(QLatin1String(\"mm\"), QLatin1String(\"mm:ss\"));", "",
     "test_store_texts", "test_store_texts"),
    ("the CSV import takes no English caption for the manufacturer", "store/exchange/CsvColumns.cpp",
     "{\"manufacturer\", CsvField::Manufacturer},", "", "test_csv_import", "test_csv_import"),
    ("the CSV import takes no English caption for the remark", "store/exchange/CsvColumns.cpp",
     "{\"remark\", CsvField::Remark},", "", "test_csv_import", "test_csv_import"),
    # The window first, the rows behind it
    ("a close during the load writes the list file and removes the backup", "windows/main/MainWindow.cpp",
     "    if (view_->loading()) {\n        view_->cancelLoad();", "    if (false) {\n        view_->cancelLoad();",
     "gui_loadbehind", "gui_loadbehind"),
    ("commands that need rows stay enabled while they come", "windows/main/MainWindowLoad.cpp",
     "            action->setEnabled(false);\n", "", "gui_loadbehind", "gui_loadbehind"),
    ("rows that come behind the window drop the filter typed meanwhile", "windows/main/ListViewLoad.cpp",
     "    emit rowsLoaded();", "    filterBox_->clear();\n    emit rowsLoaded();", "gui_loadbehind", "gui_loadbehind"),
    ("a read that fails behind the window says nothing", "windows/main/MainWindowLoad.cpp",
     "            std::rethrow_exception(error);", "            (void)error;", "gui_loadbehind", "gui_loadbehind"),
    ("the watches armed after the first paint do not compare the stamps of the read", "windows/main/MainWindowLoad.cpp",
     "    if (!view_->loading() && rowsRead_)\n        followFiles(true, true);", "", "gui_loadbehind", "gui_loadbehind"),
    ("a record added here reads the tab anew", "windows/main/MainWindowRecords.cpp",
     "        view_->showOwnAppends();\n        followFiles(true, false);", "        reloadCurrentTab();",
     "gui_main_window", "gui_main_window"),
    ("own appends are noted from the wrong end of what was written", "store/KeyList.cpp",
     "seen_.Last.size() - static_cast<size_t>(added), static_cast<size_t>(added));",
     "0, static_cast<size_t>(added));", "gui_main_window", "gui_main_window"),
    ("the delete question's buttons stay German in English", "windows/main/MainWindowLists.cpp",
     'AskQuestion(this, deleteQuestion(named), {tr("&Ja"), tr("&Nein")}, 1)',
     'AskQuestion(this, deleteQuestion(named), {QStringLiteral("&Ja"), QStringLiteral("&Nein")}, 1)',
     "i18n_no_german_boxes", "i18n_no_german_boxes"),
    ("an error box over the main window shows the store's German text in English", "appkit/ErrorText.cpp",
     "    return StoreText(error.message());", "    return FromCp1252(error.text());",
     "i18n_no_german_boxes", "i18n_no_german_boxes"),
    ("a resizable window grown for large fonts is sized beyond its screen", "windowkit/WindowPlace.cpp",
     "window->resize(client.boundedTo(AvailableClientSize(window)).expandedTo(window->minimumSize()));",
     "window->resize(client);", "gui_windowplace_test", "gui_windowplace_test"),
    ("a frame a window manager adds after the first paint is left beyond the screen", "windowkit/WindowPlace.cpp",
     "!frameOf(window_).isNull() && frameBeyondScreen(window_))", "false)",
     "package_window_class", "package_window_class"),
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
