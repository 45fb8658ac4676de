#pragma once
// The import dialog: gathers the import file, its separator and the values all
// imported records share, and runs the import.

#include <QDialog>

class KeyList;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;
class QToolButton;

class ImportDialog final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog (it frees itself when it closes) with the groups of
    // `list`, into which it imports.
    ImportDialog(QWidget* owner, KeyList& list);

    // Shows the file chooser; a picked path replaces the file name.
    void chooseImportFile();
    // OK: runs the import with the values as entered; the dialog closes. A
    // field holding ";" or an import that fails keeps it open with its input.
    void runImport();

    QLineEdit* fileNameEdit = nullptr;
    QToolButton* browseButton = nullptr;
    QComboBox* separatorBox = nullptr;
    QLineEdit* manufacturerEdit = nullptr;
    QLineEdit* programEdit = nullptr;
    QLineEdit* remarkEdit = nullptr;
    QComboBox* groupBox = nullptr;
    QCheckBox* upperCaseCheck = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void buildControls();
    void buildSharedValues();
    void fillGroups();

    KeyList& list_;
};
