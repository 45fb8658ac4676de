#include "autotype/TypeResult.h"

namespace {

QString BlockCount(int typed, int total)
{
    return QStringLiteral("Eingetippt wurden %1 von %2 Blöcken.").arg(typed).arg(total);
}

} // namespace

QString TypeResult::Message() const
{
    switch (Outcome) {
    case TypeOutcome::Typed:
        return BlocksTotal == 1 ? QStringLiteral("Der Schlüssel wurde eingetippt (1 Block).")
                                : QStringLiteral("Der Schlüssel wurde eingetippt (%1 Blöcke).").arg(BlocksTotal);
    case TypeOutcome::EmptyKey:
        return QStringLiteral("Der Schlüssel ist leer; es wurde nichts eingetippt.");
    case TypeOutcome::NoWindow:
        return QStringLiteral("Es ist kein Fenster bekannt, in das der Schlüssel getippt werden kann. "
                              "Klicken Sie zuerst in das Eingabefeld des anderen Programms und wählen "
                              "Sie dann in keyhoards \"Eintippen\".");
    case TypeOutcome::WaylandOnly:
        return QStringLiteral("In einer Wayland-Sitzung erreicht das Eintippen nur Fenster von "
                              "X11-Programmen, und ein solches Fenster war zuletzt nicht aktiv. "
                              "Es wurde nichts eingetippt.");
    case TypeOutcome::WindowGone:
        return QStringLiteral("Das Fenster, in das der Schlüssel getippt werden sollte, ist inzwischen "
                              "geschlossen. Es wurde nichts eingetippt.");
    case TypeOutcome::OwnWindow:
        return QStringLiteral("Das zuletzt aktive Fenster gehört zu keyhoards selbst. Es wurde nichts "
                              "eingetippt.");
    case TypeOutcome::NotActivated:
        return QStringLiteral("Das Fenster des anderen Programms hat innerhalb von 2 Sekunden keine "
                              "Eingaben angenommen. Es wurde nichts eingetippt.");
    case TypeOutcome::FocusLost:
        return QStringLiteral("Das Eintippen wurde angehalten, weil ein anderes Fenster aktiv wurde. ")
               + BlockCount(BlocksTyped, BlocksTotal);
    case TypeOutcome::Cancelled:
        return QStringLiteral("Das Eintippen wurde mit der Esc-Taste abgebrochen. ")
               + BlockCount(BlocksTyped, BlocksTotal);
    case TypeOutcome::CannotType:
        return QStringLiteral("Das Zeichen \"%1\" lässt sich mit der aktuellen Tastaturbelegung nicht "
                              "tippen. Es wurde nichts eingetippt.").arg(Character);
    case TypeOutcome::Unavailable:
        return QStringLiteral("Eintippen ist nicht möglich: Es besteht keine Verbindung zu einem "
                              "X-Server mit der Erweiterung XTEST.");
    case TypeOutcome::NotBuiltIn:
        return QStringLiteral("Eintippen ist in dieser Ausgabe von keyhoards nicht möglich: Sie wurde "
                              "ohne die X11-Bibliotheken (libX11, libXtst) gebaut.");
    }
    return {};
}

QString TypeResult::OutputWindowOffer()
{
    return QStringLiteral("Soll stattdessen das Ausgabefenster den Schlüssel in Blöcken zum Einfügen zeigen?");
}
