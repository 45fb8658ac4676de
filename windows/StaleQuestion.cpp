/*
 * Tries a change on condition that its records are unchanged and, when they are not, lets the user
 * choose between reloading and writing anyway.
 */
#include "StaleQuestion.h"

#include "windowkit/Cp1252.h"
#include "windowkit/Questions.h"

StaleChoice AskAboutStale(QWidget* parent, const RecordChangedElsewhere& stale, const QString& goneNote)
{
    QString text = FromCp1252(kRecordChangedElsewhere);
    if (!stale.Gone.empty() && !goneNote.isEmpty())
        text += QStringLiteral("\n\n") + goneNote;
    // Escape and closing the box mean the safe answer: write nothing, show the other change.
    const int answer = AskQuestion(parent, text, {kWriteAnywayCaption, kReloadCaption}, 1);
    return answer == 0 ? StaleChoice::WriteAnyway : StaleChoice::Reload;
}

bool ChangeUnlessStale(QWidget* parent, const std::function<void(WriteOver)>& change,
                       const std::function<void()>& reload, const QString& goneNote)
{
    try {
        change(WriteOver::IfUnchanged);
        return true;
    } catch (const RecordChangedElsewhere& stale) {
        if (AskAboutStale(parent, stale, goneNote) == StaleChoice::Reload) {
            reload();
            return false;
        }
    }
    // This second run stands outside the try block, so whatever it raises, even another
    // RecordChangedElsewhere, reaches the caller without a second question.
    change(WriteOver::Anyway);
    return true;
}
