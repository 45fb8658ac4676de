// keyhoards: keeps lists of software keys and hands a key to the program that asks for it.

#include <QApplication>

#include "forms/Main.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Serien-Nummern"));
    QStringList args = QApplication::arguments();
    args.removeFirst();
    TFmain window(args);
    window.show();
    return QApplication::exec();
}
