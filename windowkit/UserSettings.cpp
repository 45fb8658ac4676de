/*
 * Each call opens a fresh QSettings on the same per-user store, so a getter and its setter are
 * linked only by using the same key string.
 */
#include "UserSettings.h"

#include <QSettings>
#include <QWidget>

namespace {

QSettings userSettings()
{
    // QSettings cannot be copied; the temporary is returned directly.
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("keyhoards"),
                     QStringLiteral("keyhoards"));
}

} // namespace

QString LastListFile()
{
    return userSettings().value(QStringLiteral("Liste/zuletzt")).toString();
}

void RememberListFile(const QString& path)
{
    userSettings().setValue(QStringLiteral("Liste/zuletzt"), path);
}

bool RestoreWindowPlace(QWidget* window, const QString& name)
{
    const QByteArray geometry = userSettings().value(name + QStringLiteral("/Platz")).toByteArray();
    // Nothing stored reads as an empty array, and the window is then left alone.
    return !geometry.isEmpty() && window->restoreGeometry(geometry);
}

void RememberWindowPlace(const QWidget* window, const QString& name)
{
    userSettings().setValue(name + QStringLiteral("/Platz"), window->saveGeometry());
}

int LastTab()
{
    // The -1 covers only a missing key; stored text that is no number becomes 0.
    return userSettings().value(QStringLiteral("Liste/Reiter"), -1).toInt();
}

void RememberLastTab(int tab)
{
    userSettings().setValue(QStringLiteral("Liste/Reiter"), tab);
}
