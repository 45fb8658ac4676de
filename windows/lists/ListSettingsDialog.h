#pragma once
// The list settings dialog: title, double-click action, the groups and the
// start command of each group (and of records without group), written into
// the open list's list file, which keeps everything else it holds.

#include <QDialog>
#include <QString>
#include <vector>

#include "store/listfile/ListSettings.h"

class KeyList;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

class ListSettingsDialog final : public QDialog {
    Q_OBJECT
public:
    // Shows the settings of `list`'s list file. OK writes them through `list`,
    // which follows them at once; a text the file cannot hold keeps the dialog
    // open with the error shown.
    ListSettingsDialog(QWidget* owner, KeyList& list);

    // Adds a group named "Gruppe <n>" at the end and selects it.
    void appendGroup();
    // Removes the last group when it is selected and no record lies in it.
    void removeLastGroup();
    // Picks the selected entry's program with the file chooser.
    void pickProgram();
    // Checks every text and parameter, then writes and closes.
    void saveSettings();

    // The command line the selected entry's start command makes of the sample key.
    static inline const QString kSampleKey = QStringLiteral("ABCDE-12345");

    QLineEdit* titleEdit = nullptr;
    QComboBox* doubleClick = nullptr;
    QComboBox* typingSeparator = nullptr; // what "Eintippen" types between two blocks
    QListWidget* groups = nullptr;   // row 0: records without group, row n: group n
    QLineEdit* name = nullptr;
    QLineEdit* program = nullptr;
    QToolButton* chooseProgram = nullptr;
    QLineEdit* parameter = nullptr;
    QLabel* commandLine = nullptr;
    QPushButton* addGroup = nullptr;
    QPushButton* removeGroup = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancel = nullptr;

private:
    struct Entry {
        QString name;
        QString program;
        QString parameter;
    };
    void buildControls();
    // Name, program and parameter of the selected entry, with its command line.
    QFormLayout* buildEntryFields();
    void connectControls();
    void fill();
    void showEntry(int row);
    void updateCommandLine();
    // The first text that the list file cannot hold or a parameter that cannot
    // be filled, said in words, with the entry it belongs to; empty when all is well.
    QString refusal(int& entry) const;

    KeyList& list_;
    std::vector<Entry> entries_;   // entries_[0]: no group
    // An action the combo does not offer stays as the file has it.
    DoubleClickAction keptDoubleClick_ = DoubleClickAction::OutputWindow;
    bool showing_ = false;
};
