#pragma once
// The start-program dialog: starts a program with the key on its command line,
// proposed from the list file's start command of the record's group.

#include <QDialog>

class KeyList;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;

class StartDialog final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog (it frees itself when it closes) with the key, and the
    // start command of `group` read from the list file of `list`.
    StartDialog(QWidget* owner, const KeyList& list, const QString& key, int group);

    // OK: removes dashes if asked, fills the parameter template, starts the program.
    void startProgram();

    QLineEdit* keyEdit = nullptr;
    QComboBox* programBox = nullptr;
    QLineEdit* parameterEdit = nullptr;
    QCheckBox* removeDashesCheck = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;

private:
    void buildControls();
};
