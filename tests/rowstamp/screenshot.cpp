// Saves the README's screenshot of the converter's window, grabbed from the
// real window. Usage: rowstamp_screenshot <docs folder>

#include "ConverterWindow.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        qWarning("usage: rowstamp_screenshot <docs folder>");
        return 2;
    }
    ConverterWindow form;
    form.fileNameEdit->setText(QStringLiteral("/home/anna/Lizenzen/keylist.txt"));
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        qWarning("the window was never shown");
        return 1;
    }
    QTest::qWait(50);
    return form.grab().save(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("converter-window.png"))) ? 0 : 1;
}
