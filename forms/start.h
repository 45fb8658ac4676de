#pragma once
// The start-program dialog: starts a program with the key on its command line,
// proposed from the list file's start command of the record's group.

#include <QDialog>

class KeyList;
class QLineEdit;
class QComboBox;
class QCheckBox;
class QPushButton;

class TFStart final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog (it frees itself when it closes) with the key, and the
    // start command of `group` read from the list file of `list`.
    TFStart(QWidget* owner, const KeyList& list, const QString& key, int group);

    // OK: removes dashes if asked, fills the parameter template, starts the program.
    void Button1Click();

    QLineEdit* key = nullptr;
    QComboBox* programm = nullptr;
    QLineEdit* parameter = nullptr;
    QCheckBox* minus = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void buildControls();
};
