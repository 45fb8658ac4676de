#include "Questions.h"

#include <QMessageBox>
#include <QPushButton>

#include "Cp1252.h"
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

QString FirstCharOutsideCp1252(const QString& text)
{
    // By code point, so a character beyond the basic plane is named whole.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString character = text.mid(i, length);
        if (!CanEncodeCp1252(character))
            return character;
        i += length - 1;
    }
    return {};
}
