// The update from a folder: choosing the folder, deciding whether the folder's
// program file is newer, and handing over to the updater, which a small test
// program stands in for and which writes down the arguments it got.

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "appkit/ProgramFile.h"
#include "windowkit/ShellOpen.h"
#include "appkit/UpdateCommand.h"
#include "windowkit/UpdateRun.h"
#include "windows/main/MainWindow.h"
#include "tests/support/GuiTestSupport.h"
#include "tests/support/QtUnprivileged.h"

namespace {

const QString kNotNewer = QStringLiteral("Serien-Nummern|Sie haben die aktuelle Version.");
const QString kConfirm = QStringLiteral("Bestätigung|Auf dem Aktualisierungs-Verzeichnis liegt eine neuere "
                                        "Programm-Datei. Soll diese jetzt aktualisiert werden?");
const QString kFolderDialog = QStringLiteral("folder dialog");

// An even second, so that one second later still lies in the same two-second step.
const QDateTime kBase(QDate(2025, 6, 14), QTime(10, 20, 30));

using Step = std::function<void(QWidget*)>;

// Answers the modal windows of a command one after another.
void Answer(std::shared_ptr<QList<Step>> steps)
{
    if (steps->isEmpty())
        return;
    const Step step = steps->takeFirst();
    const int timeout = steps->isEmpty() ? 400 : 5000;   // the last one catches what should not come
    WhenModal([steps, step](QWidget* w) {
        step(w);
        Answer(steps);
    }, timeout);
}

void SetWritten(const QString& path, const QDateTime& time)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

using khtest::WithPermissionsInForce;

} // namespace

class UpdateTest final : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;
    std::unique_ptr<MainWindow> window_;
    std::function<void()> realTerminate_;
    int terminations_ = 0;
    QStringList seen_;   // "caption|text" of each box, kFolderDialog for the folder dialog

    QString folder(const QString& relative)
    {
        const QString path = dir_.filePath(relative);
        QDir().mkpath(path);
        return path;
    }

    // A stand-in for the running program file, written at the given time.
    QString programFile(const QString& relativeFolder, const QDateTime& written)
    {
        const QString path = WriteBytes(folder(relativeFolder) + QStringLiteral("/keyhoards"), "running\n");
        SetWritten(path, written);
        SetProgramFilePath(path);
        return path;
    }

    // An update folder with a candidate written at the given time and the updater.
    QString updateFolder(const QString& relative, const QDateTime& written, bool withUpdater = true)
    {
        const QString path = folder(relative);
        SetWritten(WriteBytes(path + QStringLiteral("/keyhoards"), "candidate\n"), written);
        if (withUpdater)
            [&] { QVERIFY(QFile::copy(QStringLiteral(RECORD_ARGUMENTS_PROGRAM), path + QStringLiteral("/exeswap"))); }();
        return path;
    }

    Step choose(const QString& path)
    {
        return [this, path](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            seen_ << (dialog ? kFolderDialog : MessageBoxCaption(w) + QLatin1Char('|') + MessageBoxText(w));
            if (!dialog)
                return;
            dialog->setDirectory(path);
            static_cast<QDialog*>(dialog)->accept();   // the file dialog's own accept checks the choice
        };
    }
    Step cancel()
    {
        return [this](QWidget* w) {
            seen_ << (qobject_cast<QFileDialog*>(w) ? kFolderDialog : w->windowTitle());
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
        };
    }
    Step press(const QString& button)
    {
        return [this, button](QWidget* w) {
            seen_ << MessageBoxCaption(w) + QLatin1Char('|') + MessageBoxText(w);
            PressMessageBoxButton(w, button);
        };
    }
    // Catches a box that should not come; rejecting it counts as "no".
    Step nothingMore()
    {
        return [this](QWidget* w) {
            seen_ << QStringLiteral("unexpected ") + MessageBoxCaption(w) + QLatin1Char('|') + MessageBoxText(w);
            if (auto* dialog = qobject_cast<QDialog*>(w))
                dialog->reject();
        };
    }

    void runUpdate(QList<Step> steps)
    {
        steps << nothingMore();
        Answer(std::make_shared<QList<Step>>(steps));
        // Every box comes and is answered inside the command; a box that
        // should not have come is in seen_ by now, caught by the catch-all.
        window_->updateProgram();
        StopWaitingForModal();
    }

    static QStringList recordedArguments(const QString& updateFolder)
    {
        const QByteArray bytes = ReadBytes(updateFolder + QStringLiteral("/arguments.txt"));
        QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
        lines.removeLast();   // after the last line break
        return lines;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        const QString lists = folder(QStringLiteral("lists"));
        for (const char* name : {"keyhoard.ini", "keylist.txt"})
            QVERIFY(QFile::copy(QStringLiteral(SAMPLE_LIST_FOLDER "/") + QLatin1String(name),
                                lists + QLatin1Char('/') + QLatin1String(name)));
        window_ = std::make_unique<MainWindow>(QStringList{lists + QStringLiteral("/keyhoard.ini")});
        realTerminate_ = TerminateProgram;
        TerminateProgram = [this] { ++terminations_; };
    }
    void cleanupTestCase()
    {
        window_.reset();
        TerminateProgram = realTerminate_;
        SetProgramFilePath(QString());
        SetPackageDatabaseFolder(QString());
    }
    void init()
    {
        // An empty package database of the test's own: nothing it makes belongs to a package.
        SetPackageDatabaseFolder(folder(QStringLiteral("dpkg-empty")));
        terminations_ = 0;
        seen_.clear();
        window_->list().SetListFileName(dir_.filePath(QStringLiteral("lists/keyhoard.ini")).toStdString());
        programFile(QStringLiteral("installed"), kBase);
    }

    void folderDialog()
    {
        QString setUp;
        Answer(std::make_shared<QList<Step>>(QList<Step>{[&](QWidget* w) {
            auto* dialog = qobject_cast<QFileDialog*>(w);
            if (!dialog)
                return;
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            setUp = QStringList{dialog->windowTitle(), dialog->labelText(QFileDialog::LookIn),
                                QString::number(dialog->fileMode() == QFileDialog::Directory),
                                QString::number(dialog->testOption(QFileDialog::ShowDirsOnly)),
                                QString::number(dialog->windowModality() == Qt::ApplicationModal),
                                name ? name->text() : QStringLiteral("?")}
                        .join(QLatin1Char('|'));
            dialog->reject();
        }}));
        QCOMPARE(ChooseUpdateFolder(window_.get()), QString());
        QVERIFY(ModalSeen());
        QCOMPARE(setUp, QStringLiteral("Updateverzeichnis|Updateverzeichnis|1|1|1|"));
    }

    void chosenFolderEndsWithOneSeparator_data()
    {
        QTest::addColumn<QString>("chosen");   // relative to the temporary folder; "/" the root
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << QStringLiteral("update") << QStringLiteral("update/");
        QTest::newRow("folder with blanks") << QStringLiteral("neue Version 2.1") << QStringLiteral("neue Version 2.1/");
        QTest::newRow("root") << QStringLiteral("/") << QStringLiteral("/");
    }
    void chosenFolderEndsWithOneSeparator()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        const QString path = chosen == QLatin1String("/") ? chosen : folder(chosen);
        if (chosen != QLatin1String("/"))
            expected = dir_.path() + QLatin1Char('/') + expected;
        Answer(std::make_shared<QList<Step>>(QList<Step>{choose(path)}));
        QCOMPARE(ChooseUpdateFolder(window_.get()), expected);
        QCOMPARE(seen_, QStringList{kFolderDialog});
    }

    void cancelledFolderEndsTheCommand()
    {
        updateFolder(QStringLiteral("cancelled"), kBase.addSecs(3600));
        runUpdate({cancel()});
        QCOMPARE(seen_, QStringList{kFolderDialog});
        QCOMPARE(terminations_, 0);
        QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("cancelled/arguments.txt"))));
    }

    void missingProgramFile_data()
    {
        QTest::addColumn<QString>("content");
        QTest::newRow("empty folder") << QString();
        QTest::newRow("only the updater") << QStringLiteral("exeswap");
        QTest::newRow("a folder in its place") << QStringLiteral("keyhoards/");
        QTest::newRow("other case") << QStringLiteral("Keyhoards");
    }
    void missingProgramFile()
    {
        QFETCH(QString, content);
        const QString path = folder(QStringLiteral("missing %1").arg(QTest::currentDataTag()));
        if (content.endsWith(QLatin1Char('/')))
            folder(QStringLiteral("missing %1/%2").arg(QTest::currentDataTag(), content));
        else if (content == QLatin1String("exeswap"))
            QVERIFY(QFile::copy(QStringLiteral(RECORD_ARGUMENTS_PROGRAM), path + QStringLiteral("/exeswap")));
        else if (!content.isEmpty())
            WriteBytes(path + QLatin1Char('/') + content, "candidate\n");
        runUpdate({choose(path), press(QStringLiteral("OK"))});
        QCOMPARE(seen_, (QStringList{kFolderDialog, QStringLiteral("Serien-Nummern|Im Update-Verzeichnis ") + path
                                                        + QStringLiteral("/ liegt keine keyhoards")}));
        QCOMPARE(terminations_, 0);
        QVERIFY(!QFile::exists(path + QStringLiteral("/arguments.txt")));
    }

    // Last-write times count in two-second steps; only a later step offers
    // the update, which is then declined.
    void comparesWriteTimesInTwoSecondSteps_data()
    {
        QTest::addColumn<int>("programMs");     // offsets from an even second
        QTest::addColumn<int>("candidateMs");
        QTest::addColumn<bool>("offered");
        QTest::newRow("same time") << 0 << 0 << false;
        QTest::newRow("candidate later in the same step") << 0 << 1999 << false;
        QTest::newRow("program later in the same step") << 1900 << 100 << false;
        QTest::newRow("candidate older") << 0 << -3600 * 1000 << false;
        QTest::newRow("candidate one step older") << 2000 << 1999 << false;
        QTest::newRow("candidate in the next step") << 0 << 2000 << true;
        QTest::newRow("one second apart across a step") << 1000 << 2000 << true;
        QTest::newRow("candidate a day newer") << 0 << 86400 * 1000 << true;
    }
    void comparesWriteTimesInTwoSecondSteps()
    {
        QFETCH(int, programMs);
        QFETCH(int, candidateMs);
        QFETCH(bool, offered);
        programFile(QStringLiteral("installed"), kBase.addMSecs(programMs));
        const QString path = updateFolder(QStringLiteral("times %1").arg(QTest::currentDataTag()),
                                          kBase.addMSecs(candidateMs));
        runUpdate({choose(path), press(offered ? QStringLiteral("&Nein") : QStringLiteral("OK"))});
        QCOMPARE(seen_, (QStringList{kFolderDialog, offered ? kConfirm : kNotNewer}));
        QCOMPARE(terminations_, 0);
        QVERIFY(!QFile::exists(path + QStringLiteral("/arguments.txt")));
    }

    // Each of the three paths reaches the updater as one argument, whatever
    // blanks it holds and however long the parameters grow.
    void handsOverToTheUpdater_data()
    {
        QTest::addColumn<QString>("updateName");
        QTest::addColumn<QString>("programName");
        QTest::addColumn<QString>("listName");
        const QString l = QStringLiteral("lists/keyhoard.ini");
        QTest::newRow("no blanks") << QStringLiteral("update") << QStringLiteral("installed") << l;
        QTest::newRow("blank in update folder") << QStringLiteral("neue Version") << QStringLiteral("installed") << l;
        QTest::newRow("blank in program path") << QStringLiteral("u2") << QStringLiteral("Meine Programme") << l;
        QTest::newRow("blank in list path") << QStringLiteral("u3") << QStringLiteral("installed")
                                            << QStringLiteral("Meine Listen/Lizenzen 2025.ini");
        QTest::newRow("blanks everywhere") << QStringLiteral("a b/c  d") << QStringLiteral("e f")
                                           << QStringLiteral("g h/i j.ini");
        QTest::newRow("parameters beyond 255 characters")
            << QString(120, QLatin1Char('u')) + QLatin1Char('/') + QString(120, QLatin1Char('v'))
            << QString(100, QLatin1Char('p')) << QString(100, QLatin1Char('l')) + QStringLiteral(".ini");
    }
    void handsOverToTheUpdater()
    {
        QFETCH(QString, updateName);
        QFETCH(QString, programName);
        QFETCH(QString, listName);
        const QString program = programFile(programName, kBase);
        const QString update = updateFolder(updateName, kBase.addSecs(60));
        const QString list = dir_.filePath(listName);
        window_->list().SetListFileName(list.toStdString());
        runUpdate({choose(update), press(QStringLiteral("&Ja"))});
        QCOMPARE(seen_, (QStringList{kFolderDialog, kConfirm}));
        QCOMPARE(terminations_, 1);
        QTRY_VERIFY(QFile::exists(update + QStringLiteral("/arguments.txt")));
        QCOMPARE(recordedArguments(update), (QStringList{update + QStringLiteral("/keyhoards"), program, list}));
    }

    // The program ends even when the updater cannot be started, so that the
    // user is not left with a program that announced its replacement.
    void endsAlsoWhenTheUpdaterIsMissing()
    {
        const QString update = updateFolder(QStringLiteral("no updater"), kBase.addSecs(60), false);
        runUpdate({choose(update), press(QStringLiteral("&Ja")), press(QStringLiteral("OK"))});
        QCOMPARE(seen_.size(), 3);
        QCOMPARE(seen_.mid(0, 2), (QStringList{kFolderDialog, kConfirm}));
        QVERIFY2(seen_[2].endsWith(QStringLiteral("/exeswap\n\nDas System kann die angegebene Datei nicht finden.")),
                 qPrintable(seen_[2]));
        QVERIFY2(seen_[2].contains(update), qPrintable(seen_[2]));
        QCOMPARE(terminations_, 1);
    }

    // Only a program in a folder the user may write to can be replaced: an
    // installed package points to the package manager and does nothing else,
    // a copy in a folder of the user's own goes on to the update folder.
    void updatesOnlyWhereTheProgramCanBeReplaced_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::newRow("copy in a writable folder") << true;
        QTest::newRow("installed in a read-only folder") << false;
    }
    void updatesOnlyWhereTheProgramCanBeReplaced()
    {
        QFETCH(bool, writable);
        const QString program = programFile(QStringLiteral("bin %1").arg(QTest::currentDataTag()), kBase);
        const QString bin = QFileInfo(program).absolutePath();
        const QString update = updateFolder(QStringLiteral("offered %1").arg(QTest::currentDataTag()), kBase.addSecs(60));
        if (!writable)
            QVERIFY(QFile::setPermissions(bin, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                                   | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
        const QStringList expected =
            writable ? QStringList{kFolderDialog, kConfirm}
                     : QStringList{QStringLiteral("Serien-Nummern|Updates für dieses keyhoards kommen über die "
                                                  "Paketverwaltung des Systems: der Programmordner ")
                                   + bin + QStringLiteral(" ist für Sie nicht beschreibbar.")};
        WithPermissionsInForce(dir_.path(), [&] {
            if (writable)
                runUpdate({choose(update), press(QStringLiteral("&Nein"))});
            else
                runUpdate({press(QStringLiteral("OK"))});
            QCOMPARE(seen_, expected);
            QCOMPARE(terminations_, 0);
        });
        QFile::setPermissions(bin, QFile::permissions(bin) | QFileDevice::WriteOwner);
    }

    // A program file that a package's file list names is the package
    // manager's, also where the user (root) could write its folder: the
    // command says so and offers no folder. Names through a link or the other
    // half of a merged /usr count; a list that names another file does not.
    void packagedProgramPointsToThePackageManager_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("listed");   // %1: the program file as the test made it
        QTest::addColumn<bool>("startedThroughLink");
        QTest::addColumn<QString>("package");  // empty: not packaged, the update goes on
        QTest::newRow("listed as started") << "keyhoards.list" << "/.\n/usr\n%1\n/usr/share/doc" << false << "keyhoards";
        QTest::newRow("first line, with architecture") << "keyhoards:amd64.list" << "%1" << false << "keyhoards";
        QTest::newRow("started through a link") << "kh.list" << "/.\n%1" << true << "kh";
        QTest::newRow("another file") << "keyhoards.list" << "/.\n%1.bak\n/usr/bin/keyhoards" << false << "";
    }
    void packagedProgramPointsToThePackageManager()
    {
        QFETCH(QString, listName);
        QFETCH(QString, listed);
        QFETCH(bool, startedThroughLink);
        QFETCH(QString, package);
        const QString program = programFile(QStringLiteral("pkgbin %1").arg(QTest::currentDataTag()), kBase);
        const QString link = program + QStringLiteral("-link");
        QFile::remove(link);
        QVERIFY(QFile::link(program, link));
        QVERIFY(QFileInfo(QFileInfo(program).absolutePath()).isWritable());
        const QString db = folder(QStringLiteral("dpkg %1").arg(QTest::currentDataTag()));
        WriteBytes(db + QLatin1Char('/') + listName, listed.arg(program).toUtf8() + "\n");
        WriteBytes(db + QStringLiteral("/other.list"), "/.\n/usr/bin/other\n");
        SetPackageDatabaseFolder(db);
        SetProgramFilePath(startedThroughLink ? link : program);
        const QString update = updateFolder(QStringLiteral("pkg offered %1").arg(QTest::currentDataTag()), kBase.addSecs(60));
        if (package.isEmpty()) {
            runUpdate({choose(update), press(QStringLiteral("&Nein"))});
            QCOMPARE(seen_, (QStringList{kFolderDialog, kConfirm}));
        } else {
            runUpdate({press(QStringLiteral("OK"))});
            QCOMPARE(seen_, QStringList{QStringLiteral("Serien-Nummern|Dieses keyhoards gehört zum Paket ") + package
                                        + QStringLiteral(". Updates kommen über die Paketverwaltung des Systems, "
                                                         "auch wenn keyhoards als root läuft.")});
        }
        QCOMPARE(terminations_, 0);
    }

    // dpkg keeps the name a package shipped; with /usr merged the same file
    // has both names.
    void packageListNamesUnderAMergedUsr_data()
    {
        QTest::addColumn<QString>("programPath");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("package");
        QTest::newRow("/usr/bin file, /bin listed") << "/usr/bin/kh-test-x" << "/bin/kh-test-x" << "p";
        QTest::newRow("/bin file, /usr/bin listed") << "/bin/kh-test-x" << "/usr/bin/kh-test-x" << "p";
        QTest::newRow("/usr/sbin file, /sbin listed") << "/usr/sbin/kh-test-x" << "/sbin/kh-test-x" << "p";
        QTest::newRow("other folder") << "/usr/local/bin/kh-test-x" << "/local/bin/kh-test-x" << "";
    }
    void packageListNamesUnderAMergedUsr()
    {
        QFETCH(QString, programPath);
        QFETCH(QString, listed);
        QFETCH(QString, package);
        const QString db = folder(QStringLiteral("usrmerge %1").arg(QTest::currentDataTag()));
        WriteBytes(db + QStringLiteral("/p.list"), "/.\n" + listed.toUtf8() + "\n");
        QCOMPARE(OwningPackage(programPath, db), package);
    }

    // The menu items of "E&xtras" reach the update command and the About box.
    void extrasMenuCommands()
    {
        auto* update = window_->findChild<QAction*>(QStringLiteral("updateItem"));
        auto* info = window_->findChild<QAction*>(QStringLiteral("aboutItem"));
        QVERIFY(update && info);
        const QString path = updateFolder(QStringLiteral("from the menu"), kBase);
        Answer(std::make_shared<QList<Step>>(
            QList<Step>{choose(path), press(QStringLiteral("OK")), nothingMore()}));
        update->trigger();
        StopWaitingForModal();
        QCOMPARE(seen_, (QStringList{kFolderDialog, kNotNewer}));

        seen_.clear();
        SetProgramFilePath(QStringLiteral(KEYHOARDS_PROGRAM_FILE));
        Answer(std::make_shared<QList<Step>>(QList<Step>{press(QStringLiteral("OK")), nothingMore()}));
        info->trigger();
        StopWaitingForModal();
        QCOMPARE(seen_, QStringList{QStringLiteral("Information|Version: 2.1.0.4 \n(einfache Verwaltung für "
                                                   "Seriennummern)\n© 2026 keyhoards-Entwickler")});
    }

    // The exact parameter text: paths without blanks pass unchanged, those
    // with blanks are enclosed in quotes.
    void updaterParameters_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no blanks") << "/media/usb/" << "/opt/kh/keyhoards" << "/home/u/keyhoard.ini"
                                   << "/media/usb/keyhoards /opt/kh/keyhoards /home/u/keyhoard.ini";
        QTest::newRow("root folder") << "/" << "/opt/kh/keyhoards" << "/l.ini" << "/keyhoards /opt/kh/keyhoards /l.ini";
        QTest::newRow("blank in folder") << "/media/my usb/" << "/opt/keyhoards" << "/l.ini"
                                         << "\"/media/my usb/keyhoards\" /opt/keyhoards /l.ini";
        QTest::newRow("blank in list") << "/u/" << "/p/keyhoards" << "/home/u/Meine Liste.ini"
                                       << "/u/keyhoards /p/keyhoards \"/home/u/Meine Liste.ini\"";
        QTest::newRow("percent signs stay") << "/u%s/" << "/p%%/keyhoards" << "/l%d.ini"
                                            << "/u%s/keyhoards /p%%/keyhoards /l%d.ini";
        QTest::newRow("no list open") << "/u/" << "/p/keyhoards" << "" << "/u/keyhoards /p/keyhoards \"\"";
    }
    void updaterParameters()
    {
        QFETCH(QString, folder);
        QFETCH(QString, program);
        QFETCH(QString, list);
        QFETCH(QString, expected);
        QCOMPARE(UpdaterParameters(folder, program, list), expected);
    }

    // Whatever an argument holds, the launcher's splitting gives it back whole.
    void quotedArgumentSplitsBackWhole_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::newRow("plain") << "/opt/keyhoards";
        QTest::newRow("blank") << "/home/u/Meine Listen/k.ini";
        QTest::newRow("tab") << "a\tb";
        QTest::newRow("quotes") << "/tmp/say \"hi\"";
        QTest::newRow("quote at the end") << "/tmp/x\"";
        QTest::newRow("backslashes before a quote") << "a\\\\\"b c";
        QTest::newRow("backslash at the end") << "C:\\Program Files\\";
        QTest::newRow("backslashes inside") << "\\\\server\\share\\key list.ini";
        QTest::newRow("empty") << "";
    }
    void quotedArgumentSplitsBackWhole()
    {
        QFETCH(QString, argument);
        const QString quoted = QuoteCommandArgument(argument);
        QCOMPARE(SplitCommandLine(quoted + QStringLiteral(" next")), (QStringList{argument, QStringLiteral("next")}));
    }
};

QTEST_MAIN(UpdateTest)
#include "UpdateTest.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    MainWindow::OpenListsInPlace(true);
    return true;
}();
