/*
 * Builds icons from the compiled-in resource, which is registered before each lookup.
 */
#include "windows/common/Pictures.h"

#include <QString>

void InitPictures()
{
    Q_INIT_RESOURCE(icons);
}

QIcon Picture(const char* name)
{
    if (!name || !*name)
        return {};
    InitPictures();
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}
