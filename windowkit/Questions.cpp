/*
 * Asks through ShowButtonBox and maps its -1 to the last button: with three buttons, 2.
 */
#include "Questions.h"

#include "Messages.h"

int AskQuestion(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton)
{
    const int pressed = ShowButtonBox(parent, QMessageBox::Question, AppTitle(), text, buttons, defaultButton);
    return pressed < 0 ? static_cast<int>(buttons.size()) - 1 : pressed;
}
