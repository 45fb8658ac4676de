/*
 * Chooses the German text for the end of a typing run and fills in its numbers. Message decides by
 * Outcome alone; the counts and Character are read only for the outcomes whose text mentions them.
 * The two stops on the way, FocusLost and Cancelled, end with the same sentence from BlockCount.
 */
#include "autotype/TypeResult.h"

QString TypeResult::BlockCount(int typed, int total)
{
    // Each arg call replaces the lowest-numbered marker still present, so typed has to come before
    // total.
    return tr("Eingetippt wurden %1 von %2 Blöcken.").arg(typed).arg(total);
}

QString TypeResult::Message() const
{
    switch (Outcome) {
    case TypeOutcome::Typed:
        // Singular and plural are two separate texts; a total of 0 would take the plural one.
        return BlocksTotal == 1 ? tr("Der Schlüssel wurde eingetippt (1 Block).")
                                : tr("Der Schlüssel wurde eingetippt (%1 Blöcke).").arg(BlocksTotal);
    case TypeOutcome::EmptyKey:
        return tr("Der Schlüssel ist leer; es wurde nichts eingetippt.");
    case TypeOutcome::NoWindow:
        return tr("Es ist kein Fenster bekannt, in das der Schlüssel getippt werden kann. "
                  "Klicken Sie zuerst in das Eingabefeld des anderen Programms und wählen "
                  "Sie dann in keyhoards \"Eintippen\".");
    case TypeOutcome::WaylandOnly:
        return tr("In einer Wayland-Sitzung erreicht das Eintippen nur Fenster von "
                  "X11-Programmen, und ein solches Fenster war zuletzt nicht aktiv. "
                  "Es wurde nichts eingetippt.");
    case TypeOutcome::WindowGone:
        return tr("Das Fenster, in das der Schlüssel getippt werden sollte, ist inzwischen "
                  "geschlossen. Es wurde nichts eingetippt.");
    case TypeOutcome::OwnWindow:
        return tr("Das zuletzt aktive Fenster gehört zu keyhoards selbst. Es wurde nichts "
                  "eingetippt.");
    case TypeOutcome::NotActivated:
        return tr("Das Fenster des anderen Programms hat innerhalb von 2 Sekunden keine "
                  "Eingaben angenommen. Es wurde nichts eingetippt.");
    case TypeOutcome::FocusLost:
        // BlocksTyped counts whole blocks only: a stop inside the third of five blocks is reported
        // as 2 von 5.
        return tr("Das Eintippen wurde angehalten, weil ein anderes Fenster aktiv wurde. ")
               + BlockCount(BlocksTyped, BlocksTotal);
    case TypeOutcome::Cancelled:
        return tr("Das Eintippen wurde mit der Esc-Taste abgebrochen. ")
               + BlockCount(BlocksTyped, BlocksTotal);
    case TypeOutcome::CannotType:
        return tr("Das Zeichen \"%1\" lässt sich mit der aktuellen Tastaturbelegung nicht "
                  "tippen. Es wurde nichts eingetippt.").arg(Character);
    case TypeOutcome::Unavailable:
        return tr("Eintippen ist nicht möglich: Es besteht keine Verbindung zu einem "
                  "X-Server mit der Erweiterung XTEST.");
    case TypeOutcome::NotBuiltIn:
        return tr("Eintippen ist in dieser Ausgabe von keyhoards nicht möglich: Sie wurde "
                  "ohne die X11-Bibliotheken (libX11, libXtst) gebaut.");
    }
    // Reached only when Outcome holds a value that is none of the enumerators; the text is then
    // empty.
    return {};
}

QString TypeResult::OutputWindowOffer()
{
    return tr("Soll stattdessen das Ausgabefenster den Schlüssel in Blöcken zum Einfügen zeigen?");
}
