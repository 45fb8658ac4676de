#include "Questions.h"

#include <QMessageBox>
#include <QPushButton>

#include "Messages.h"

int AskQuestion(QWidget* parent, const QString& text, const QStringList& buttons, int defaultButton)
{
    QMessageBox box(QMessageBox::Question, kAppTitle, text, QMessageBox::NoButton, parent);
    QList<QPushButton*> pushButtons;
    for (int i = 0; i < buttons.size(); ++i)
        pushButtons << box.addButton(buttons[i], i == 0 ? QMessageBox::AcceptRole : QMessageBox::RejectRole);
    box.setDefaultButton(pushButtons.value(defaultButton, pushButtons.last()));
    box.setEscapeButton(pushButtons.last());
    box.exec();
    const auto pressed = pushButtons.indexOf(qobject_cast<QPushButton*>(box.clickedButton()));
    return pressed < 0 ? static_cast<int>(buttons.size()) - 1 : static_cast<int>(pressed);
}
