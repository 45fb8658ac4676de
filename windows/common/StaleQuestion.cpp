/*
 * Runs a change that first refuses to overwrite another writer's work, and asks the user only when
 * that refusal comes. The answer leads to a reload, to a forced second run or to nothing at all.
 */
#include "windows/common/StaleQuestion.h"

#include <QCoreApplication>

#include "appkit/ErrorText.h"
#include "windowkit/Cp1252.h"
#include "windowkit/Questions.h"

StaleChoice AskAboutStale(QWidget* parent, const RecordChangedElsewhere& stale, const QString& goneNote,
                          const QString& details)
{
    QString text = StoreText(Say(MessageCode::RecordChangedElsewhere));
    // The note needs both conditions: records that are gone and a caller that supplied a text for
    // them.
    if (!stale.Gone.empty() && !goneNote.isEmpty())
        text += QStringLiteral("\n\n") + goneNote;
    if (!details.isEmpty())
        text += QStringLiteral("\n\n") + details;
    // Escape and closing the box write nothing and change nothing on screen.
    const int answer = AskQuestion(parent, text, {WriteAnywayCaption(), ReloadCaption(), StaleCancelCaption()}, 1);
    if (answer == 0)
        return StaleChoice::WriteAnyway;
    return answer == 1 ? StaleChoice::Reload : StaleChoice::Cancel;
}

bool ChangeUnlessStale(QWidget* parent, const std::function<void(WriteOver)>& change,
                       const std::function<void()>& reload, const QString& goneNote)
{
    try {
        change(WriteOver::IfUnchanged);
        return true;
    } catch (const RecordChangedElsewhere& stale) {
        const StaleChoice choice = AskAboutStale(parent, stale, goneNote);
        // Reload and Cancel both end in false; the difference is that Cancel leaves the caller's
        // view untouched.
        if (choice == StaleChoice::Reload)
            reload();
        if (choice != StaleChoice::WriteAnyway)
            return false;
    }
    // Reached only after "Trotzdem speichern". Being outside the try block, an error from this run
    // goes to the caller.
    change(WriteOver::Anyway);
    return true;
}

// Translated at each call, so the caption follows the translator installed at that moment.
QString ReloadCaption()
{
    return QCoreApplication::translate("StaleQuestion", "Neu laden");
}

QString WriteAnywayCaption()
{
    return QCoreApplication::translate("StaleQuestion", "Trotzdem speichern");
}

QString StaleCancelCaption()
{
    return QCoreApplication::translate("StaleQuestion", "Abbrechen");
}
