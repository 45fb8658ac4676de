// "Eintippen" in the main and the output window, with the typer replaced: the
// whole key of the row and the list's typing settings go to the typer, the
// windows stay as they are, and what did not go through is shown.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <optional>

#include "tests/support/GuiTestSupport.h"
#include "windowkit/Cp1252.h"
#include "windows/output/TypeKeyCommand.h"
#include "appkit/ProgramFolder.h"
#include "windows/main/ListView.h"
#include "windows/main/MainWindow.h"
#include "windows/output/OutputWindow.h"

namespace {

// Drives the key-typing command of both windows against a replaced typer, which records the
// request it gets and hands back a prepared answer. init() installs that typer before each test
// and row, startOnList() opens a list whose single key has seven blocks, and messageOf() runs an
// action and catches the message box it opens. A test sets answer_ before it triggers the command,
// because the typer reads it at the moment of the call. The typer, the program folder and the
// output window are global, so cleanup() puts them back.
const QString kSevenBlocks = QStringLiteral("AAAAA-BBBBB-CCCCC-DDDDD-EEEEE-FFFFF-GGGGG");
// The same key split at its hyphens; both constants have to change together, as the request is
// compared with this list.
const QStringList kSevenBlockList = {"AAAAA", "BBBBB", "CCCCC", "DDDDD", "EEEEE", "FFFFF", "GGGGG"};

// Turns a literal into the single-byte text the list files are written in: "Schlüssel" becomes
// Schl\xFCssel, not two bytes for the ü.
QByteArray cp(const QString& text)
{
    return QByteArray::fromStdString(ToCp1252(text));
}

// Sets the outcome and both counts and leaves the rest of the result at its defaults, which
// matches the trailing {} in the expected values below.
TypeResult Outcome(TypeOutcome outcome, int typed, int total)
{
    TypeResult result;
    result.Outcome = outcome;
    result.BlocksTyped = typed;
    result.BlocksTotal = total;
    return result;
}

} // namespace

// One object runs all the tests, so the members outlive a single test; init() and cleanup() renew
// them around each one.
class TypeKeyTest : public QObject {
    Q_OBJECT

private:
    // Serves as both the list's folder and the program folder; a new one per test keeps files from
    // carrying over.
    std::unique_ptr<QTemporaryDir> dir_;
    std::optional<TypeRequest> request_;   // what the replaced typer was asked
    TypeResult answer_;                    // and what it answers

    // Returns null when the window never shows, since QVERIFY's plain return does not fit a
    // function with a result. Callers have to check the pointer before using it.
    std::unique_ptr<MainWindow> startOnList()
    {
        // Both files must be on disk before the window is constructed, because the rows are read
        // inside its constructor.
        WriteBytes(dir_->filePath(QStringLiteral("keylist.txt")),
                   cp(QStringLiteral("id;Gruppe;Hersteller;Programm;Schlüssel;Bemerkung\r\n"
                                     "1;1;Alpha;Installer;%1;;\r\n").arg(kSevenBlocks)));
        // Trenner=Nichts and Tastenpause=25 are the settings that
        // expectSevenBlocksWithListSettings() looks for as TypingSeparator::Nothing and 25.
        const QString list = WriteBytes(dir_->filePath(QStringLiteral("keyhoard.ini")),
                                        cp(QStringLiteral("[Gruppen]\r\n1=Büro\r\n[Spalten]\r\nKey=4\r\n"
                                                          "[Optionen]\r\nTitel=Tippliste\r\nTrenner=Nichts\r\n"
                                                          "Tastenpause=25\r\n[Datei]\r\n1=\r\n")));
        auto w = std::make_unique<MainWindow>(QStringList{list});
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        // The command takes its key from the current row, so the only row is made current here.
        QTableView* grid = w->view()->grid();
        grid->setCurrentIndex(grid->model()->index(0, 1));
        return w;
    }

    // A check that fails in here leaves only this helper: the test is marked as failed, but its
    // caller runs on.
    void expectSevenBlocksWithListSettings()
    {
        // Guards the dereferences below; the request is empty when the typer was never called.
        QVERIFY(request_);
        QCOMPARE(request_->Blocks, kSevenBlockList);
        QCOMPARE(request_->Options.Separator, TypingSeparator::Nothing);
        QCOMPARE(request_->Options.DelayMs, 25);
    }

    // The text of the message box the action opens, or nothing when none opens.
    std::optional<QString> messageOf(const std::function<void()>& action, const QString& press = QString())
    {
        std::optional<QString> text;
        // The handler has to be in place before the action runs, because a modal box holds the
        // action up until something closes it. An empty `press` accepts the box, otherwise the
        // button with that caption is pressed.
        WhenModalOf<QMessageBox>([&](QMessageBox* box) {
            text = MessageBoxText(box);
            if (press.isEmpty())
                box->accept();
            else
                PressMessageBoxButton(box, press);
        }, 1500);
        action();
        // Gives a box that opens only after the action has returned a chance to show up.
        QTest::qWait(50);
        // Without a box the handler would still be waiting, holding references to this call's
        // locals.
        StopWaitingForModal();
        return text;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        SetProgramFolder(dir_->path());
        // A request left from the previous test would let a command that never reached the typer
        // pass.
        request_.reset();
        // The default is a complete run, 7 of 7 blocks, which shows no message.
        answer_ = Outcome(TypeOutcome::Typed, 7, 7);
        // The lambda copies the request and reads answer_ only when called, so a test can still
        // change the answer after this.
        SetTyperForTests([this](const TypeRequest& request) {
            request_ = request;
            return answer_;
        });
    }

    void cleanup()
    {
        // An empty function brings the real typer back and drops the lambda that points to this
        // object.
        SetTyperForTests({});
        // The test's own main window is gone by now; the output window is deleted only if it still
        // exists.
        if (TheOutputWindow)
            delete TheOutputWindow.data();
        // The folder setting is cleared before the folder itself is removed.
        SetProgramFolder(QString());
        dir_.reset();
    }

    void commandIsInMenuPopupAndToolbar()
    {
        auto w = startOnList();
        QVERIFY(w);
        QAction* item = w->findChild<QAction*>(QStringLiteral("typeKeyItem"));
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
        QCOMPARE(item->text(), QStringLiteral("Ein&tippen"));
        // The parent is checked first, as the next line dereferences the same cast.
        QVERIFY(qobject_cast<QMenu*>(item->parent()));
        QCOMPARE(qobject_cast<QMenu*>(item->parent())->objectName(), QStringLiteral("editMenu"));
        QVERIFY(w->findChild<QAction*>(QStringLiteral("typeKeyPopupItem")));
        auto* button = w->findChild<QToolButton*>(QStringLiteral("typeKeyButton"));
        QVERIFY(button);
        QVERIFY(!button->icon().isNull());
        QCOMPARE(button->text(), QStringLiteral("Eintippen"));
    }

    void ctrlTTypesTheWholeKeyAndStaysSilent()
    {
        auto w = startOnList();
        QVERIFY(w);
        // The key goes to the window and not to the action, so the shortcut itself is tested as
        // well.
        const std::optional<QString> message = messageOf([&] { QTest::keyClick(w.get(), Qt::Key_T, Qt::ControlModifier); });
        expectSevenBlocksWithListSettings();
        QVERIFY2(!message, qPrintable(message.value_or(QString())));
        // The main window stays as it is.
        QVERIFY(w->isVisible());
        QVERIFY(!w->isMinimized());
        QVERIFY(!TheOutputWindow);
    }

    void runThatDidNotGoThroughIsShown_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<int>("typed");
        QTest::addColumn<QString>("expected");
        // This row pins the wording and the counts. The other two take their text from Message(),
        // so they check only that the box shows what the result says.
        QTest::newRow("focus left after block 2")
            << int(TypeOutcome::FocusLost) << 2
            << QStringLiteral("Das Eintippen wurde angehalten, weil ein anderes Fenster aktiv wurde. "
                              "Eingetippt wurden 2 von 7 Blöcken.");
        QTest::newRow("no earlier window") << int(TypeOutcome::NoWindow) << 0
                                           << TypeResult{TypeOutcome::NoWindow, 0, 7, {}}.Message();
        QTest::newRow("window gone") << int(TypeOutcome::WindowGone) << 0
                                     << TypeResult{TypeOutcome::WindowGone, 0, 7, {}}.Message();
    }

    void runThatDidNotGoThroughIsShown()
    {
        QFETCH(int, outcome);
        QFETCH(int, typed);
        QFETCH(QString, expected);
        auto w = startOnList();
        QVERIFY(w);
        // Set after the window is up and before the trigger; the 7 matches the total in the
        // expected texts.
        answer_ = Outcome(static_cast<TypeOutcome>(outcome), typed, 7);
        QAction* item = w->findChild<QAction*>(QStringLiteral("typeKeyItem"));
        const std::optional<QString> message = messageOf([&] { item->trigger(); });
        QVERIFY(message);
        QCOMPARE(*message, expected);
        QVERIFY(!TheOutputWindow);
    }

    void withoutAnXServerTypingIsUnavailable()
    {
        // The real typer, with no X server to reach.
        SetTyperForTests({});
        // The variables stay unset for the tests that follow in this process; those use the
        // replaced typer, which init() installs again.
        qunsetenv("DISPLAY");
        qunsetenv("WAYLAND_DISPLAY");
        qunsetenv("XDG_SESSION_TYPE");
        auto w = startOnList();
        QVERIFY(w);
        QAction* item = w->findChild<QAction*>(QStringLiteral("typeKeyItem"));
        const std::optional<QString> message = messageOf([&] { item->trigger(); });
        QVERIFY(message);
        // A build without typing support gives another outcome, so the expected text depends on
        // the build.
        const TypeOutcome expected = TypingBuiltIn() ? TypeOutcome::Unavailable : TypeOutcome::NotBuiltIn;
        QCOMPARE(*message, (TypeResult{expected, 0, 7, {}}.Message()));
    }

    void waylandOffersTheOutputWindow_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("outputWindow");
        QTest::newRow("taken") << QStringLiteral("Ja") << true;
        QTest::newRow("declined") << QStringLiteral("Nein") << false;
    }

    void waylandOffersTheOutputWindow()
    {
        QFETCH(QString, answer);
        QFETCH(bool, outputWindow);
        auto w = startOnList();
        QVERIFY(w);
        answer_ = Outcome(TypeOutcome::WaylandOnly, 0, 7);
        QAction* item = w->findChild<QAction*>(QStringLiteral("typeKeyPopupItem"));
        const std::optional<QString> message = messageOf([&] { item->trigger(); }, answer);
        QVERIFY(message);
        QVERIFY(message->contains(TypeResult::OutputWindowOffer()));
        // The output window may exist only after "Ja"; "Nein" must leave it unopened.
        QCOMPARE(bool(TheOutputWindow), outputWindow);
        // Five fields show seven blocks: the first four take one each, and the fifth holds the
        // remaining three with their hyphens.
        if (outputWindow)
            QCOMPARE(TheOutputWindow->blockEdit[4]->text(), QStringLiteral("EEEEE-FFFFF-GGGGG"));
    }

    void outputWindowDoesNotOfferItself()
    {
        auto w = startOnList();
        QVERIFY(w);
        w->showOutputWindow();
        // A guarded pointer turns null if the click deletes the window, so the later checks do not
        // touch freed memory.
        QPointer<OutputWindow> out = TheOutputWindow;
        QVERIFY(out);
        QVERIFY(QTest::qWaitForWindowExposed(out.data()));
        answer_ = Outcome(TypeOutcome::WaylandOnly, 0, 7);
        // The output window is already there: what went wrong is said, no more.
        const std::optional<QString> message =
            messageOf([&] { QTest::mouseClick(out->typeKeyButton, Qt::LeftButton); });
        // The whole text is compared, so an added offer would fail here. A box that never came
        // counts as an empty text.
        QCOMPARE(message.value_or(QString()), (TypeResult{TypeOutcome::WaylandOnly, 0, 7, {}}.Message()));
        QCOMPARE(TheOutputWindow, out);
        QVERIFY(out->isVisible());
    }

    void outputWindowTypesItsWholeKeyAndStaysOpen()
    {
        auto w = startOnList();
        QVERIFY(w);
        w->showOutputWindow();
        QVERIFY(TheOutputWindow);
        QPointer<OutputWindow> out = TheOutputWindow;
        QVERIFY(QTest::qWaitForWindowExposed(out.data()));
        QVERIFY(out->typeKeyButton);
        QCOMPARE(out->typeKeyButton->text(), QStringLiteral("Eintippen"));
        // A broken-off run is chosen so that a box appears and its count, 3 of 7, can be checked.
        answer_ = Outcome(TypeOutcome::FocusLost, 3, 7);
        const std::optional<QString> message = messageOf([&] { QTest::mouseClick(out->typeKeyButton, Qt::LeftButton); });
        // The window's own key, every block of it, not only the five it shows.
        expectSevenBlocksWithListSettings();
        QVERIFY(message && message->contains(QStringLiteral("3 von 7 Blöcken")));
        QVERIFY(out);
        QVERIFY(out->isVisible());
    }
};

QTEST_MAIN(TypeKeyTest)
#include "tst_typekey.moc"

// These look at the rows right after the window is constructed: the rows are
// read before the constructor returns (still on the reading thread).
static const bool kRowsInPlace = [] {
    // Runs during static initialisation, before main() and so before the first MainWindow.
    // startOnList() relies on it when it picks row 0 straight away.
    MainWindow::OpenListsInPlace(true);
    return true;
}();
