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

class TFimport final : public QDialog {
    Q_OBJECT
public:
    // Creates the dialog (it frees itself when it closes) with the groups of
    // `list`, into which it imports.
    TFimport(QWidget* owner, KeyList& list);

    // Shows the file chooser; a picked path replaces the file name.
    void SpeedButton1Click();
    // OK: runs the import with the values as entered; the dialog closes. A
    // field holding ";" or an import that fails keeps it open with its input.
    void Button1Click();

    QLineEdit* dateiname = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QComboBox* Trennung = nullptr;
    QLineEdit* ed1 = nullptr;
    QLineEdit* ed2 = nullptr;
    QLineEdit* ed4 = nullptr;
    QComboBox* edgruppe = nullptr;
    QCheckBox* capslock = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;

private:
    void buildControls();
    void buildSharedValues();
    void FormCreate();

    KeyList& list_;
};
