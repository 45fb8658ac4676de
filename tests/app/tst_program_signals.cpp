// Both programs run with SIGXFSZ ignored, so that a file-size limit fails a
// write with EFBIG (shown as the file error) instead of killing the program in
// the middle of a rewrite. Read from the kernel's view of the running process.
// SIGTERM ends keyhoards as its close button does, remembering the open list.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/types.h>

class ProgramSignalsTest final : public QObject {
    Q_OBJECT
private slots:
    void fileSizeSignalIsIgnored_data();
    void fileSizeSignalIsIgnored();
    void termSignalEndsAsTheCloseButtonDoes();
};

namespace {

// A signal mask of a running process from /proc ("SigIgn", "SigCgt"), 0 when unreadable.
quint64 signalMask(qint64 pid, const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

} // namespace

void ProgramSignalsTest::fileSizeSignalIsIgnored_data()
{
    QTest::addColumn<QString>("program");
    QTest::newRow("keyhoards") << QStringLiteral(KEYHOARDS_PROGRAM_FILE);
    QTest::newRow("rowstamp") << QStringLiteral(ROWSTAMP_PROGRAM_FILE);
}

void ProgramSignalsTest::fileSizeSignalIsIgnored()
{
    QFETCH(QString, program);
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(program, {});
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
    const quint64 bit = quint64(1) << (SIGXFSZ - 1);
    // The program sets it first thing in main; until then the loader runs.
    const bool ignored = QTest::qWaitFor([&] { return (signalMask(process.processId(), "SigIgn") & bit) != 0; }, 10000);
    const bool stillRunning = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(10000);
    QVERIFY2(stillRunning, qPrintable(program + QStringLiteral(" ended early: ")
                                      + QString::fromLocal8Bit(process.readAllStandardError())));
    QVERIFY(ignored);
}

void ProgramSignalsTest::termSignalEndsAsTheCloseButtonDoes()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString list = home.filePath(QStringLiteral("liste.ini"));
    QFile listFile(list);
    QVERIFY(listFile.open(QIODevice::WriteOnly));
    listFile.write("[Optionen]\r\nTitel=Signal\r\n");
    listFile.close();
    QFile keyFile(home.filePath(QStringLiteral("keylist.txt")));
    QVERIFY(keyFile.open(QIODevice::WriteOnly));
    keyFile.write("id;Gruppe;Hersteller;Programm;Schl\xFCssel;Bemerkung\r\n1;0;A;B;C;;\r\n");
    keyFile.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOME"), home.path());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(KEYHOARDS_PROGRAM_FILE), {list});
    QVERIFY2(process.waitForStarted(10000), qPrintable(process.errorString()));
    const quint64 bit = quint64(1) << (SIGTERM - 1);
    // Caught once the window is there; until then the signal would end the program unremembered.
    const bool caught = QTest::qWaitFor([&] { return (signalMask(process.processId(), "SigCgt") & bit) != 0; }, 20000);
    if (!caught)
        process.kill();
    QVERIFY2(caught, qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 0);
    QFile settings(home.filePath(QStringLiteral("config/keyhoards/keyhoards.conf")));
    QVERIFY(settings.open(QIODevice::ReadOnly));
    const QByteArray remembered = settings.readAll();
    QVERIFY2(remembered.contains("zuletzt=" + QFile::encodeName(list)), remembered.constData());
}

QTEST_MAIN(ProgramSignalsTest)
#include "tst_program_signals.moc"
