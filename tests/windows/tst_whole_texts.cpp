// Bytes from outside reach the window whole: a list path on the command line
// that is no valid UTF-8, and an error text with a NUL inside.

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <string>
#include <unistd.h>

#include "windowkit/Cp1252.h"
#include "windowkit/Messages.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "store/base/Errors.h"
#include "tests/support/GuiTestSupport.h"

class WholeTextsTest final : public QObject {
    Q_OBJECT
private slots:
    void everyKeyFileByteRoundTrips_data();
    void everyKeyFileByteRoundTrips();
    void pathBytesRoundTrip_data();
    void pathBytesRoundTrip();
    void argumentsKeepTheirBytes();
    void latin1ListNameOnTheCommandLineOpensThatList();
    void errorBoxShowsTheTextAfterANul_data();
    void errorBoxShowsTheTextAfterANul();
};

void WholeTextsTest::everyKeyFileByteRoundTrips_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character"); // what the window shows of it
    // Windows-1252's own characters for 0x80-0x9F; its five gaps keep their code.
    static const char16_t high[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int b = 0; b < 256; ++b)
        QTest::addRow("0x%02X", b) << b << int(b >= 0x80 && b < 0xA0 ? high[b - 0x80] : b);
}

// Each of the 256 byte values a key file may hold is shown as one character,
// counts as storable, and is written back as the same byte.
void WholeTextsTest::everyKeyFileByteRoundTrips()
{
    QFETCH(int, byte);
    QFETCH(int, character);
    const std::string bytes(1, char(byte));
    const QString shown = FromCp1252(bytes);
    QCOMPARE(shown.size(), qsizetype(1));
    QCOMPARE(int(shown.at(0).unicode()), character);
    QVERIFY(CanEncodeCp1252(shown));
    QCOMPARE(ToCp1252(shown), bytes);
    // Inside a text as well, where a wrong length would shift its neighbours.
    const QString inText = QStringLiteral("a") + shown + QStringLiteral("z");
    QVERIFY(CanEncodeCp1252(inText));
    QCOMPARE(ToCp1252(inText), "a" + bytes + "z");
}

void WholeTextsTest::pathBytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("shown");   // what the window shows of the name

    const QChar escaped = QChar(char16_t(0xDCFC));
    QTest::newRow("ASCII") << QByteArray("/tmp/liste.ini") << QStringLiteral("/tmp/liste.ini");
    QTest::newRow("UTF-8 umlaut") << QByteArray("/tmp/B\xC3\xBCro.ini") << QStringLiteral("/tmp/Büro.ini");
    QTest::newRow("Latin-1 umlaut") << QByteArray("/tmp/B\xFCro.ini") << QStringLiteral("/tmp/B") + escaped + "ro.ini";
    QTest::newRow("Latin-1 at the end") << QByteArray("/tmp/x\xFC") << QStringLiteral("/tmp/x") + escaped;
    QTest::newRow("cut UTF-8 sequence") << QByteArray("/a\xC3") << QStringLiteral("/a") + QChar(char16_t(0xDCC3));
    QTest::newRow("overlong slash") << QByteArray("/a\xC0\xAF") << QStringLiteral("/a") + QChar(char16_t(0xDCC0))
                                                                   + QChar(char16_t(0xDCAF));
    QTest::newRow("encoded surrogate") << QByteArray("/\xED\xB3\xBC")
                                       << QStringLiteral("/") + QChar(char16_t(0xDCED)) + QChar(char16_t(0xDCB3))
                                              + QChar(char16_t(0xDCBC));
    QTest::newRow("four-byte character beside a bad byte")
        << QByteArray("/\xF0\x9F\x94\x91\xFF") << QStringLiteral("/\U0001F511") + QChar(char16_t(0xDCFF));
}

void WholeTextsTest::pathBytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, shown);
    const std::string path = bytes.toStdString();
    QCOMPARE(FromPath(path), shown);
    QCOMPARE(QByteArray::fromStdString(ToPath(FromPath(path))), bytes);
}

void WholeTextsTest::argumentsKeepTheirBytes()
{
    const char* const argv[] = {"keyhoards", "/tmp/B\xFCro.ini", "", "plain"};
    const QStringList args = ArgumentsAsPaths(4, argv);
    QCOMPARE(args.size(), 3);
    QCOMPARE(ToPath(args[0]), std::string("/tmp/B\xFCro.ini"));
    QCOMPARE(args[1], QString());
    QCOMPARE(args[2], QStringLiteral("plain"));
}

void WholeTextsTest::latin1ListNameOnTheCommandLineOpensThatList()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = QFile::encodeName(dir.path()).toStdString() + "/";
    const std::string listPath = folder + "B\xFCro.ini";
    // Written through the byte path: the toolkit cannot name this file.
    {
        const QString keyFile = FromPath(folder + "keylist.txt");
        WriteBytes(keyFile, "id;Gruppe;Hersteller;Programm;Key\r\n1;1;Hersteller;Programm;K-1\r\n");
        std::FILE* out = std::fopen(listPath.c_str(), "wb");
        QVERIFY(out);
        const std::string text = "[Gruppen]\r\n1=Alles\r\n[Optionen]\r\nTitel=Latin-1-Liste\r\n";
        std::fwrite(text.data(), 1, text.size(), out);
        QCOMPARE(std::fclose(out), 0);
    }
    // Neither the default list nor the open dialog may take its place.
    SetProgramFolder(dir.path());
    const char* const argv[] = {"keyhoards", listPath.c_str()};
    // Closes an open dialog that would block the window's start; disarmed
    // afterwards so that it leaves the boxes of later tests alone.
    auto starting = std::make_shared<bool>(true);
    bool blocked = false;
    WhenModal([starting, &blocked](QWidget* modal) {
        if (!*starting)
            return;
        blocked = true;
        modal->close();
    }, 1000);
    auto window = std::make_unique<MainWindow>(ArgumentsAsPaths(2, argv));
    *starting = false;
    SetProgramFolder(QString());
    const QString title = window->windowTitle();
    window.reset();
    ::unlink(listPath.c_str());   // QTemporaryDir cannot name it to remove it
    QVERIFY(!blocked);
    // The list's own title inside the window's caption, in the language the test runs in.
    QCOMPARE(title, ListWindowTitle("Latin-1-Liste"));
}

void WholeTextsTest::errorBoxShowsTheTextAfterANul_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("shown");

    QTest::newRow("NUL inside a number") << QByteArray("'1\0x' ist kein g\xFCltiger Integerwert", 35)
                                         << QStringLiteral("'1 x' ist kein gültiger Integerwert.");
    QTest::newRow("NUL first") << QByteArray("\0\0ab", 4) << QStringLiteral("  ab.");
    QTest::newRow("NUL last, no full stop added after it") << QByteArray("ab\0", 3) << QStringLiteral("ab ");
    QTest::newRow("no NUL") << QByteArray("Datei nicht gefunden") << QStringLiteral("Datei nicht gefunden.");
}

void WholeTextsTest::errorBoxShowsTheTextAfterANul()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, shown);
    QString boxText;
    WhenModal([&](QWidget* box) {
        boxText = MessageBoxText(box);
        PressMessageBoxButton(box, QStringLiteral("OK"));
    });
    QVERIFY(!RunCommand(nullptr, [&] { throw ConvertError(text.toStdString()); }));
    QVERIFY(ModalSeen());
    QCOMPARE(boxText, shown);
}

QTEST_MAIN(WholeTextsTest)
#include "tst_whole_texts.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
