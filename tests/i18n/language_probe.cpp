// Prints the language keyhoards would speak in this process's locale, and the
// toolkit's "Yes" button in it: what the user sees at a start.
#include "appkit/ProgramTexts.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const UiLanguage language = SystemUiLanguage();
    InstallProgramTexts(app, language, {QStringLiteral("keyhoards")});
    const QString yes = QCoreApplication::translate("QPlatformTheme", "&Yes");
    std::printf("%s %s\n", language == UiLanguage::German ? "German" : "English", qPrintable(yes));
    return 0;
}
