// Saves the README's screenshots: the main window on the sample list and the
// output window showing a key. Usage: keyhoards_screenshots <sample folder> <docs folder>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "forms/Ausgabe.h"
#include "forms/Main.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(QString());
    QApplication::setApplicationName(QStringLiteral("Serien-Nummern"));
    if (argc < 3) {
        qWarning("usage: keyhoards_screenshots <sample folder> <docs folder>");
        return 2;
    }
    const QString sample = QString::fromLocal8Bit(argv[1]);
    const QString docs = QString::fromLocal8Bit(argv[2]);

    TFmain window({QDir(sample).filePath(QStringLiteral("keyhoard.ini"))});
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        qWarning("the main window was never shown");
        return 1;
    }
    window.selectRow(2);
    QTest::qWait(50);
    window.grab().save(QDir(docs).filePath(QStringLiteral("main.png")));

    window.btausgabeClick();
    QTest::qWait(50);
    if (!Fausgabe)
        return 1;
    Fausgabe->grab().save(QDir(docs).filePath(QStringLiteral("ausgabe.png")));
    delete Fausgabe.data();
    return 0;
}
