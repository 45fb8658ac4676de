/*
 * Builds dialog controls as children of the widget passed in, which deletes them, so the returned
 * pointers are for use and not for ownership. LabelledEdit chains the smaller builders: label
 * first, then edit, then CaptionFor to tie the two together. Both OK/cancel builders wire the
 * rejecting side alone and leave the meaning of OK to the caller.
 */
#include "windowkit/Controls.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

#include "windowkit/Cp1252.h"

QLabel* LabelAt(QWidget* parent, const QString& text, QPoint at)
{
    auto* label = new QLabel(text, parent);
    label->move(at);
    return label;
}

QLineEdit* EditAt(QWidget* parent, const QRect& place)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(place);
    // setValidator takes no ownership; the edit is also the validator's parent, so both are
    // deleted together.
    edit->setValidator(new Cp1252Validator(edit));
    return edit;
}

QString EscapeMnemonics(const QString& text)
{
    // "R&D" becomes "R&&D". A second pass would double it again, so pass raw text only.
    return QString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

void CaptionFor(QLabel* label, QWidget* field)
{
    // With a buddy, "&" marks a mnemonic; the caption's own "&" must still show.
    const QString caption = label->text();
    // The caption is read before escaping, so the accessible name stays "R&D" while the label
    // holds "R&&D". Call this once per label, or the escaped text becomes the name.
    label->setText(EscapeMnemonics(caption));
    label->setBuddy(field);
    field->setAccessibleName(caption);
    // The edit line of an editable box is what holds the focus.
    if (auto* box = qobject_cast<QComboBox*>(field); box && box->lineEdit())
        box->lineEdit()->setAccessibleName(caption);
}

QLineEdit* LabelledEdit(QWidget* parent, const QString& caption, QPoint labelAt, const QRect& place)
{
    QLabel* label = LabelAt(parent, caption, labelAt);
    QLineEdit* edit = EditAt(parent, place);
    CaptionFor(label, edit);
    return edit;
}

QPushButton* ButtonAt(QWidget* parent, const QString& text, const QRect& place)
{
    auto* button = new QPushButton(text, parent);
    button->setGeometry(place);
    return button;
}

OkCancel OkCancelPair(QWidget* dialog, const QRect& first, int step)
{
    OkCancel pair;
    pair.ok = ButtonAt(dialog, QCoreApplication::translate("Controls", "OK"), first);
    pair.ok->setDefault(true);
    // Same size as OK, moved down: with OK at y 10 and a step of 30, it sits at y 40.
    pair.cancel = ButtonAt(dialog, QCoreApplication::translate("Controls", "Abbruch"), first.translated(0, step));
    if (auto* owner = qobject_cast<QDialog*>(dialog))
        QObject::connect(pair.cancel, &QPushButton::clicked, owner, &QDialog::reject);
    return pair;
}

OkCancelRow OkCancelButtonBox(QDialog* dialog)
{
    OkCancelRow row;
    row.box = new QDialogButtonBox(dialog);
    row.ok = row.box->addButton(QCoreApplication::translate("Controls", "OK"), QDialogButtonBox::AcceptRole);
    row.ok->setDefault(true);
    row.cancel = row.box->addButton(QCoreApplication::translate("Controls", "Abbruch"), QDialogButtonBox::RejectRole);
    QObject::connect(row.box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return row;
}

QToolButton* BrowseButton(QWidget* parent, const QRect& place)
{
    auto* button = new QToolButton(parent);
    button->setGeometry(place);
    button->setAutoRaise(true);
    // A click leaves the focus where it was, and Tab passes the button by.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(button->style()->standardIcon(QStyle::SP_DirOpenIcon));
    button->setAccessibleName(QCoreApplication::translate("Controls", "Datei auswählen"));
    return button;
}
