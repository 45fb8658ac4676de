#include "DesktopIdentity.h"

#include <QGuiApplication>

// The resource lives in a static library: its registration must be pulled in by hand.
static void initIconResource()
{
    Q_INIT_RESOURCE(appicon);
}

QIcon KeyhoardsIcon()
{
    initIconResource();
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/appicon/%1.png").arg(size), QSize(size, size));
    return icon;
}

void ApplyDesktopIdentity(const QString& desktopEntryId)
{
    QGuiApplication::setDesktopFileName(desktopEntryId);
    QGuiApplication::setWindowIcon(KeyhoardsIcon());
}
