#pragma once
// Small builders for the controls the dialogs are made of, placed at their
// designed pixel positions.

#include <QPoint>
#include <QRect>
#include <QString>

class QDialog;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// A caption at `at`.
QLabel* LabelAt(QWidget* parent, const QString& text, QPoint at);

// A one-line edit at `place` that only takes text the list files can store.
QLineEdit* EditAt(QWidget* parent, const QRect& place);

// `text` with every "&" doubled, so a label, tab or menu item that reads "&" as
// the mark of a mnemonic shows it as typed.
QString EscapeMnemonics(const QString& text);

// Makes `label` the caption of `field`: its mnemonic (if any) focuses the field and
// a screen reader names the field by it. The caption still shows as written, a
// "&" included.
void CaptionFor(QLabel* label, QWidget* field);

// A caption at `labelAt` and its edit at `place`, the caption naming the edit: one row of a form.
QLineEdit* LabelledEdit(QWidget* parent, const QString& caption, QPoint labelAt, const QRect& place);

// A push button at `place`.
QPushButton* ButtonAt(QWidget* parent, const QString& text, const QRect& place);

// The "OK" and "Abbruch" pair: OK at `first` is the default button and the
// dialog's accept action goes to whoever connects it; "Abbruch" sits `step`
// pixels below and rejects the dialog.
struct OkCancel {
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancel OkCancelPair(QWidget* dialog, const QRect& first, int step);

// The "OK"/"Abbruch" row of a dialog laid out by layouts: OK is the default
// button and the dialog's accept action goes to whoever connects it;
// "Abbruch" rejects the dialog. Dialogs placed by pixels use OkCancelPair.
struct OkCancelRow {
    QDialogButtonBox* box = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};
OkCancelRow OkCancelButtonBox(QDialog* dialog);

// The small folder button beside a file name box; it takes no focus, and a
// screen reader calls it "Datei auswählen".
QToolButton* BrowseButton(QWidget* parent, const QRect& place);
