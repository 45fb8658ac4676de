/*
 * Every box here is run by ShowButtonBox, which blocks until it is answered and returns the
 * position of the pressed button in the caption list. The confirmations read position 0 as consent
 * and everything else as refusal. RunCommand turns exceptions into error boxes, so a command can
 * throw instead of reporting failure itself.
 */
#include "Messages.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <exception>

#include "Cp1252.h"
#include "appkit/ErrorText.h"
#include "store/base/Errors.h"

namespace {

QString okText()
{
    return QCoreApplication::translate("Messages", "OK");
}

QString confirmationCaption()
{
    return QCoreApplication::translate("Messages", "Bestätigung");
}

} // namespace

QString AppTitle()
{
    return QCoreApplication::translate("Messages", "Serien-Nummern");
}

// The list needs at least one caption, since last() is called even when defaultButton is in range.
int ShowButtonBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
                  const QStringList& buttons, int defaultButton)
{
    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    QList<QPushButton*> pushButtons;
    for (int i = 0; i < buttons.size(); ++i) {
        const auto role = i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole;
        pushButtons << box.addButton(buttons[i], role);
    }
    // A position outside the list falls back to the last button.
    box.setDefaultButton(pushButtons.value(defaultButton, pushButtons.last()));
    // Escape or closing the window counts as the last button: position 1 in a yes/no box, 0 in a
    // box with OK alone.
    box.setEscapeButton(pushButtons.last());
    box.exec();
    // Looked up by pointer, so the result follows the caption list even where the platform
    // arranges the buttons differently.
    return static_cast<int>(pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton())));
}

QString ErrorBoxText(const QString& text)
{
    // A NUL would end the text where the box draws it, cutting off the part of
    // a hostile text that names what was wrong; it shows as a space instead.
    QString shown = text;
    shown.replace(QChar(u'\0'), QLatin1Char(' '));
    // Compared by character code: letters and digits lie above the full stop and get one added,
    // while ".", "!", ")" and a space do not. "ab" becomes "ab.", but "ab" with a trailing NUL
    // ends as "ab ".
    if (!shown.isEmpty() && shown.back() > QLatin1Char('.'))
        shown += QLatin1Char('.');
    return shown;
}

void ShowErrorBox(QWidget* parent, const QString& text)
{
    ShowButtonBox(parent, QMessageBox::Critical, AppTitle(), ErrorBoxText(text), {okText()});
}

void ShowMessage(QWidget* parent, const QString& text)
{
    ShowButtonBox(parent, QMessageBox::NoIcon, AppTitle(), text, {okText()});
}

void ShowInformation(QWidget* parent, const QString& text)
{
    ShowButtonBox(parent, QMessageBox::Information, QCoreApplication::translate("Messages", "Information"), text,
                  {okText()});
}

bool ConfirmYesNo(QWidget* parent, const QString& text)
{
    return ShowButtonBox(parent, QMessageBox::Question, confirmationCaption(), text,
                   {QCoreApplication::translate("Messages", "&Ja"), QCoreApplication::translate("Messages", "&Nein")}) == 0;
}

bool ConfirmYesNoDefaultNo(QWidget* parent, const QString& text)
{
    // Position 1 makes "Nein" the default, so Enter pressed in haste declines.
    return ShowButtonBox(parent, QMessageBox::Question, confirmationCaption(), text,
                         {QCoreApplication::translate("Messages", "&Ja"), QCoreApplication::translate("Messages", "&Nein")}, 1) == 0;
}

bool ConfirmOkCancel(QWidget* parent, const QString& text)
{
    return ShowButtonBox(parent, QMessageBox::Question, confirmationCaption(), text,
                   {okText(), QCoreApplication::translate("Messages", "Abbrechen")}) == 0;
}

bool RunCommand(QWidget* parent, const std::function<void()>& command)
{
    // True means the command ran to its end. After a failure the box has been closed before false
    // is returned, and whatever the command did before throwing stays done. Exceptions of other
    // types pass through to the caller.
    try {
        command();
        return true;
    } catch (const AppError& error) {
        ShowErrorBox(parent, ErrorText(error));
    } catch (const std::exception& error) {
        // what() is a C string, so this text ends at its first NUL.
        ShowErrorBox(parent, QString::fromLocal8Bit(error.what()));
    }
    return false;
}
