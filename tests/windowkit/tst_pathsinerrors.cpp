// A store error that names a file shows the name as the file system spells it:
// UTF-8 names with umlauts read right, and a byte that is no valid UTF-8 is
// kept (as the file-name codec's stand-in) instead of garbling the rest.

#include <QTemporaryDir>
#include <QTest>

#include "store/keyfile/KeyIds.h"
#include "store/listfile/ListSettings.h"
#include "windowkit/Messages.h"
#include "tests/support/GuiTestSupport.h"

class PathsInErrorsTest final : public QObject {
    Q_OBJECT
private slots:
    void errorBoxNamesTheFileAsTheFileSystemDoes_data();
    void errorBoxNamesTheFileAsTheFileSystemDoes();

private:
    QTemporaryDir dir_;
};

namespace {

// The text of the error box the command's error brings up.
QString ErrorBoxOf(const std::function<void()>& command)
{
    QString text;
    WhenModal([&](QWidget* box) {
        text = MessageBoxText(box);
        PressMessageBoxButton(box, QStringLiteral("OK"));
    });
    RunCommand(nullptr, command);
    return ModalSeen() ? text : QStringLiteral("(no box)");
}

} // namespace

void PathsInErrorsTest::errorBoxNamesTheFileAsTheFileSystemDoes_data()
{
    // A folder that does not exist: the name as bytes, and as the user reads it.
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a-umlaut") << QByteArray("L\xC3\xA4nder") << QStringLiteral("Länder");
    QTest::newRow("sharp s") << QByteArray("Stra\xC3\x9F" "e") << QStringLiteral("Straße");
    QTest::newRow("byte that is no UTF-8")
        << QByteArray("Gr\xFC\xC3\x9F" "e") << (QStringLiteral("Gr") + QChar(0xDCFC) + QStringLiteral("ße"));
}

void PathsInErrorsTest::errorBoxNamesTheFileAsTheFileSystemDoes()
{
    QFETCH(QByteArray, folder);
    QFETCH(QString, shown);
    QVERIFY(dir_.isValid());
    const std::string base = QFile::encodeName(dir_.path()).toStdString() + "/" + folder.toStdString();
    const QString shownBase = dir_.path() + QLatin1Char('/') + shown;

    QCOMPARE(ErrorBoxOf([&] { RequireKeyFile(base + "/keylist.txt"); }),
             QStringLiteral("Datei nicht gefunden: Die Datei oder ihr Ordner existiert nicht (%1/keylist.txt)")
                 .arg(shownBase));
    QCOMPARE(ErrorBoxOf([&] { WriteListSettings(base + "/liste.ini", NewListSettings{}); }),
             QStringLiteral("In %1/liste.ini kann nicht geschrieben werden.").arg(shownBase));
}

QTEST_MAIN(PathsInErrorsTest)
#include "tst_pathsinerrors.moc"
