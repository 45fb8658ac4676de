#pragma once
// The entry dialog: a record is typed in (add mode, stays open) or changed
// (edit mode, one save replaces it and closes).

#include <QDialog>

class QComboBox;
class QLineEdit;
class QCheckBox;
class QLabel;
class QPushButton;

class TFadd final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog in add mode: captions from the main window's header row,
    // suggestions from the program folder, groups from the open list file, first
    // group selected.
    explicit TFadd(QWidget* owner);

    // Switches between append (false) and replace (true) on save.
    bool EditMode = false;

    // Selects group number `group` (1-based) in `gruppe`; 0 or a number beyond
    // the list selects nothing.
    void selectGroup(int group);
    // The group number of the selected entry of `gruppe`, 0 when none is selected.
    int groupNumber() const;

    // Save (`Button1`, Enter). Enter in the key field presses the button without
    // leaving the field, so the key is normalised here first: the record always
    // holds the key that `lastkey` shows afterwards.
    void Button1Click();
    // Key normalisation when `ed3` is left.
    void ed3Exit();
    // Manufacturer recognition when `ed1` is left.
    void ed1Exit();
    // Start-program dialog with the key.
    void btstartClick();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QComboBox* ed1 = nullptr;
    QComboBox* ed2 = nullptr;
    QLineEdit* ed3 = nullptr;
    QLineEdit* ed4 = nullptr;
    QComboBox* gruppe = nullptr;
    QCheckBox* capslock = nullptr;
    QCheckBox* del = nullptr;
    QCheckBox* MSLizenz = nullptr;
    QLabel* lastkey = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* btstart = nullptr;
    QLineEdit* id = nullptr;

protected:
    // Runs ed1Exit and ed3Exit when the focus leaves those fields for another
    // control of the dialog; notes the text before each key press in ed1 and ed2.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Length of the text of ed1 or ed2 outside its selection before the last
    // key press; -1 when no key press is pending. Completion needs it.
    qsizetype& lengthBeforeKey(QComboBox* box);
    qsizetype ed1LengthBeforeKey_ = -1;
    qsizetype ed2LengthBeforeKey_ = -1;
};
