#pragma once
// The new-list dialog: writes a list file and its empty key file, then opens the list.

#include <QDialog>
#include <QString>
#include <QStringList>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QPushButton;
class QToolButton;
class QButtonGroup;
class QStatusBar;

class TFNeu final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog (it frees itself when it closes), filled from the open
    // list's groups, column captions and current widths.
    explicit TFNeu(QWidget* owner);

    // Shows the file chooser; a picked path replaces the file name.
    void btgetfilenameClick();
    // OK: checks, asks, creates the key file and list file, opens the new list.
    void Button1Click();

    // The lines of a multi-line box as the OK action reads them: a line break
    // at the very end adds no line, empty lines elsewhere count.
    static QStringList EditLines(const QPlainTextEdit* edit);

    QLineEdit* Dateiname = nullptr;
    QToolButton* btgetfilename = nullptr;
    QLineEdit* Titel = nullptr;
    QPlainTextEdit* Gruppen = nullptr;
    QPlainTextEdit* Spalten = nullptr;
    QPlainTextEdit* Breiten = nullptr;
    QRadioButton* Ausgabefenster = nullptr;
    QRadioButton* Bearbeiten = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QButtonGroup* Doppelklick = nullptr;
    QStatusBar* StatusBar1 = nullptr;

private:
    void buildControls();
    void FormCreate();
    // The list file path the OK action writes: the typed name, or for a bare
    // file name that name in the open list's folder.
    QString listFilePath() const;
};
