#pragma once
// The message boxes of the program and the one place where an error
// that ends a command is shown.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

// Application title, the caption of plain messages and error boxes.
QString AppTitle();

// The one message box of both programs: buttons in the order given,
// the first accepting and the others rejecting, `defaultButton` preselected
// (the last where there is no such button) and Escape pressing the last.
// Returns the index of the button pressed, -1 when the box was closed otherwise.
int ShowButtonBox(QWidget* parent, QMessageBox::Icon icon, const QString& caption, const QString& text,
                  const QStringList& buttons, int defaultButton = 0);

// Error box: caption "Serien-Nummern", stop icon, "OK"; a full stop is added
// when the text ends with a character that sorts after '.', and a NUL shows as a space.
void ShowErrorBox(QWidget* parent, const QString& text);

// Plain message: caption "Serien-Nummern", no icon, "OK".
void ShowMessage(QWidget* parent, const QString& text);

// Information box: caption "Information", "OK".
void ShowInformation(QWidget* parent, const QString& text);

// Confirmation with "&Ja" / "&Nein"; true only for "&Ja".
bool ConfirmYesNo(QWidget* parent, const QString& text);

// As ConfirmYesNo, with "&Nein" the default, so that Enter changes nothing:
// for questions before something is overwritten.
bool ConfirmYesNoDefaultNo(QWidget* parent, const QString& text);

// Confirmation with "OK" / "Abbrechen"; true only for "OK".
bool ConfirmOkCancel(QWidget* parent, const QString& text);

// Runs a command; an error it raises (AppError or any std::exception) ends it
// and shows the error box. Returns false when the command ended with an error.
bool RunCommand(QWidget* parent, const std::function<void()>& command);

// The error box text with the full-stop rule applied; a NUL shows as a space.
QString ErrorBoxText(const QString& text);
