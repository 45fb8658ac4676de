#pragma once
// Records every message box a command brings up and answers them in turn, for
// tests that check all the boxes a command shows, in order.

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "tests/support/GuiTestSupport.h"

// Records the text and caption of every message box that comes up while a
// command runs and answers them in turn ("close" closes the box instead). A
// recorder that has gone out of scope leaves later boxes alone.
struct BoxRecorder {
    QStringList texts;
    QStringList captions;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    ~BoxRecorder() { *alive = false; }

    void answer(const QStringList& answers)
    {
        if (answers.isEmpty())
            return;
        WhenModal([this, answers, alive = alive](QWidget* w) {
            if (!*alive)
                return;
            texts << MessageBoxText(w);
            captions << MessageBoxCaption(w);
            answer(answers.mid(1));   // armed for the next box before this one closes
            if (answers.first() != QLatin1String("close"))
                PressMessageBoxButton(w, answers.first());
            // A box without that button (an unexpected one) must not hang the test.
            if (w->isVisible())
                w->close();
        });
    }
};
