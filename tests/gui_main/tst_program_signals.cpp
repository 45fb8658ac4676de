// Both programs run with SIGXFSZ ignored, so that a file-size limit fails a
// write with EFBIG (shown as the file error) instead of killing the program in
// the middle of a rewrite. Read from the kernel's view of the running process.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class ProgramSignalsTest final : public QObject {
    Q_OBJECT
private slots:
    void fileSizeSignalIsIgnored_data();
    void fileSizeSignalIsIgnored();
};

namespace {

// The ignored-signal mask of a running process from /proc, 0 when unreadable.
quint64 ignoredSignals(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("SigIgn:"))
            return line.mid(7).trimmed().toULongLong(nullptr, 16);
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
    const bool ignored = QTest::qWaitFor([&] { return (ignoredSignals(process.processId()) & bit) != 0; }, 10000);
    const bool stillRunning = process.state() == QProcess::Running;
    process.kill();
    process.waitForFinished(10000);
    QVERIFY2(stillRunning, qPrintable(program + QStringLiteral(" ended early: ")
                                      + QString::fromLocal8Bit(process.readAllStandardError())));
    QVERIFY(ignored);
}

QTEST_MAIN(ProgramSignalsTest)
#include "tst_program_signals.moc"
