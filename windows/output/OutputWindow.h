#pragma once
// The output window: a key split at its dashes into up to five blocks (the
// fifth taking what follows), each copied to the clipboard on request, always
// on top at the screen's top right.

#include <QMainWindow>
#include <QPointer>

#include "store/listfile/TypingOptions.h"

class QLineEdit;
class QToolButton;
class QButtonGroup;
class QAction;

class OutputWindow final : public QMainWindow {
    Q_OBJECT
public:
    // Creates the window (no owner, so it stays up while the main window is
    // minimised) and places it 20 pixels from the screen's top and right edges.
    // `restoreOnClose`, when given, is shown normal again when this one closes.
    explicit OutputWindow(QWidget* restoreOnClose = nullptr);
    ~OutputWindow() override;

    // Fills the five boxes with the blocks of key and copies block 1; typing
    // types the whole key with the list's typing settings.
    void ShowKeyBlocks(const QString& key, const TypingOptions& typing = TypingOptions());

    // "Eintippen" (Ctrl+T): types the whole key shown, every block of it,
    // into the window of another program active before ours.
    void typeKey();

    // Copies the text of box n (1..5) to the clipboard; an empty box copies
    // nothing. The copy buttons and the items "Spalte 1".."Spalte &5" call it.
    void copyBlock(int n);

    // "&Schliessen": closes the window.
    void closeWindow();

    QLineEdit* blockEdit[5] = {};
    QToolButton* copyButton[5] = {};
    QButtonGroup* copyButtons = nullptr;
    QAction* copyItem[5] = {};   // the "&Einfügen" items, Alt+1..Alt+5
    QToolButton* typeKeyButton = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    // A new font gives the menu bar other widths: the type button is fitted again.
    void changeEvent(QEvent* event) override;

private:
    // The type button shows its caption where the menu bar has room for it
    // beside the menus, else only its picture (the caption stays its tip's start).
    void fitTypeButton();
    void buildBlocks(QWidget* client);
    void buildMenu();
    void placeAtCorner();
    QPointer<QWidget> restoreOnClose_;
    QString key_;
    TypingOptions typing_;
};

// The blocks of a key: split at dashes, each trimmed, at most five; the fifth
// holds the rest of a longer key with its dashes.
QStringList KeyBlocks(const QString& key);

// The one output window, empty while none exists.
extern QPointer<OutputWindow> TheOutputWindow;
