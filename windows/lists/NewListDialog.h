#pragma once
// The new-list dialog: writes a list file and its empty key file, then opens the list.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>
#include <vector>

class KeyList;
struct KeyFileChange;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QPushButton;
class QToolButton;
class QButtonGroup;
class QStatusBar;
struct NewListSettings;

class NewListDialog final : public QDialog {
    Q_OBJECT
public:
    // Opens the list file a successful OK has written; `replaced` takes back
    // the key file it replaced (nothing to take back where it made a new one).
    using ListOpener = std::function<void(const std::string& path, const KeyFileChange& replaced)>;

    // Creates the dialog (it frees itself when it closes), filled from the
    // groups and column captions of `list` and the widths the grid shows now
    // (`columnWidths`, the id column first); a written list goes to `openList`.
    NewListDialog(QWidget* owner, const KeyList& list, const std::vector<int>& columnWidths, ListOpener openList);

    // Shows the file chooser; a picked path replaces the file name.
    void chooseFileName();
    // OK: checks, asks, creates the key file and list file, opens the new list.
    void createList();

    // The lines of a multi-line box as the OK action reads them: a line break
    // at the very end adds no line, empty lines elsewhere count.
    static QStringList EditLines(const QPlainTextEdit* edit);

    QLineEdit* fileNameEdit = nullptr;
    QToolButton* browseButton = nullptr;
    QLineEdit* titleEdit = nullptr;
    QPlainTextEdit* groupsEdit = nullptr;
    QPlainTextEdit* columnsEdit = nullptr;
    QPlainTextEdit* widthsEdit = nullptr;
    QRadioButton* outputWindowRadio = nullptr;
    QRadioButton* editRadio = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QButtonGroup* doubleClickChoice = nullptr;
    QStatusBar* statusBar = nullptr;

private:
    void buildControls();
    void buildFileAndTitle();
    void buildColumnBoxes();
    void fillFromList(const std::vector<int>& columnWidths);
    // The widths read from the dialog, or false after showing the error.
    bool readSettings(NewListSettings& settings, qsizetype columns);
    // The list file path the OK action writes: the typed name with ".ini" added
    // where it has no ending, a bare file name in the folder the file chooser
    // starts in (the open list's, else the user's data folder, else home).
    QString listFilePath() const;

    const KeyList& list_;
    ListOpener openList_;
};
