// Typing keys into a real program under a private X server: the boxes must
// hold exactly the blocks, whatever the layout, separator or modifier state,
// and typing stops or never starts where it must.

#include <gtest/gtest.h>

#include "XTestSession.h"
#include "autotype/ActiveWindowTracker.h"
#include "autotype/KeyBlocks.h"
#include "autotype/Typer.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QThread>

#include <thread>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace {

XTestSession* g_session = nullptr;
TargetProgram* g_target = nullptr;
unsigned long g_ownWindow = 0;   // stands for a window of keyhoards

class TypingX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_session->SetLayout(QStringLiteral("us")));
        g_session->SetCapsLock(false);
    }

    // The target active first, then our own window, as when the user clicks
    // keyhoards' command: the tracker must name the target.
    unsigned long TargetAsEarlierWindow(ActiveWindowTracker& tracker)
    {
        return ForeignThenOwn(tracker, g_target->WindowId());
    }

    // Activates foreign, lets the tracker read that as the event loop would,
    // then activates our own window; what the tracker names afterwards.
    static unsigned long ForeignThenOwn(ActiveWindowTracker& tracker, unsigned long foreign)
    {
        EXPECT_TRUE(g_session->Activate(foreign));
        for (int i = 0; i < 200 && tracker.LastForeignWindow() != foreign; ++i) {
            QThread::msleep(5);
            tracker.ProcessPending();
        }
        EXPECT_TRUE(g_session->Activate(g_ownWindow));
        QThread::msleep(20);
        tracker.ProcessPending();
        return tracker.LastForeignWindow();
    }

    TypeRequest Request(const QString& key, TypingSeparator separator, unsigned long target)
    {
        TypeRequest request;
        request.Target = target;
        request.Blocks = SplitKeyBlocks(key);
        request.Options.Separator = separator;
        request.OwnWindows = {g_ownWindow};
        return request;
    }

    // What the target shows when exactly the blocks of key arrived.
    static QString Arrived(const QStringList& blocks, int boxes, TypingSeparator separator)
    {
        QString line;
        for (int i = 0; i < boxes; ++i)
            line += (separator == TypingSeparator::Dash ? QString() : blocks.value(i)) + QLatin1Char('|');
        return line + (separator == TypingSeparator::Dash ? blocks.join(QLatin1Char('-')) : QString())
               + QLatin1Char('|');
    }

    static ActiveWindowTracker NewTracker()
    {
        return ActiveWindowTracker([] { return std::vector<unsigned long>{g_ownWindow}; });
    }
};

TEST_F(TypingX11, EveryKeyArrivesAsItsBlocksUnderEachLayoutAndSeparator)
{
    // Every block has five characters, so boxes that move on when full get
    // the same blocks as boxes that move on at Tab.
    const QString keys[] = {
        QStringLiteral("ABCDE-12345-FGHIJ-67890-KLMN0"),
        QStringLiteral("abcde-fghij-klmno"),
        QStringLiteral("QWERT"),
        QStringLiteral("A1B2C-D3E4F-G5H6I-J7K8L-M9N0O-P1Q2R-S3T4U"),
        QStringLiteral("ÄÖÜäö-üßÄÖÜ"),
        QStringLiteral("AB CD-EF GH"),
        QStringLiteral("M@IL1-€URO2-{[]}\\"),
    };
    const struct {
        TypingSeparator separator;
        const char* mode;
    } separators[] = {
        {TypingSeparator::Tab, "tab"},
        {TypingSeparator::Nothing, "auto"},
        {TypingSeparator::Dash, "free"},
    };
    ActiveWindowTracker tracker = NewTracker();
    for (const char* layout : {"us", "de"}) {
        ASSERT_TRUE(g_session->SetLayout(QString::fromLatin1(layout)));
        for (const auto& s : separators) {
            for (const QString& key : keys) {
                const QStringList blocks = SplitKeyBlocks(key);
                const int boxes = std::max<int>(5, blocks.size());
                ASSERT_TRUE(g_target->Reset(boxes, QString::fromLatin1(s.mode)));
                const unsigned long target = TargetAsEarlierWindow(tracker);
                const TypeResult result = TypeKey(Request(key, s.separator, target));
                const QString expected = Arrived(blocks, boxes, s.separator);
                EXPECT_EQ(result.Outcome, TypeOutcome::Typed) << layout << " " << s.mode << " "
                                                              << result.Message().toStdString();
                EXPECT_EQ(g_target->DumpWhenEqual(expected).toStdString(), expected.toStdString())
                    << layout << " " << s.mode;
            }
        }
    }
}

// Keys pressed now and let go after `ms` through a connection of their own,
// while the typer runs: the shortcut that started typing, still held.
class HeldKeys {
public:
    HeldKeys(std::vector<KeySym> keys, int ms)
    {
        for (KeySym key : keys)
            g_session->FakeKey(key, true);
        release_ = std::thread([keys, ms] {
            Display* display = XOpenDisplay(nullptr);
            if (!display)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            for (auto key = keys.rbegin(); key != keys.rend(); ++key)
                XTestFakeKeyEvent(display, XKeysymToKeycode(display, *key), False, CurrentTime);
            XSync(display, False);
            XCloseDisplay(display);
        });
    }
    ~HeldKeys() { release_.join(); }

private:
    std::thread release_;
};

TEST_F(TypingX11, AShortcutStillHeldWhenTypingStartsCostsNoCharacter)
{
    // Ctrl+T held about 150 ms, as a person presses it; the key starts with
    // T and holds more of them, so a T that meets the held one shows.
    const QString key = QStringLiteral("TXM24-TC9RD-TTTTT");
    const QStringList blocks = SplitKeyBlocks(key);
    ActiveWindowTracker tracker = NewTracker();
    for (const char* layout : {"us", "de"}) {
        ASSERT_TRUE(g_session->SetLayout(QString::fromLatin1(layout)));
        ASSERT_TRUE(g_target->Reset(5, QStringLiteral("tab")));
        const unsigned long target = TargetAsEarlierWindow(tracker);
        g_session->WatchActivationRequests();
        TypeResult result;
        {
            HeldKeys shortcut({XK_Control_L, XK_t}, 150);
            result = TypeKey(Request(key, TypingSeparator::Tab, target));
        }
        EXPECT_EQ(result.Outcome, TypeOutcome::Typed) << layout << " " << result.Message().toStdString();
        const QString expected = Arrived(blocks, 5, TypingSeparator::Tab);
        EXPECT_EQ(g_target->DumpWhenEqual(expected).toStdString(), expected.toStdString()) << layout;
        // The window manager is asked with a time of the X server, not 0.
        const std::vector<long> times = g_session->ActivationRequestTimes(target);
        ASSERT_EQ(times.size(), 1u) << layout;
        EXPECT_NE(times.front(), 0) << layout;
    }
}

TEST_F(TypingX11, CapsLockAndAHeldShiftDoNotChangeTheText)
{
    const QString key = QStringLiteral("abCDe-12xYz-ÄöÜß9");
    const QStringList blocks = SplitKeyBlocks(key);
    ActiveWindowTracker tracker = NewTracker();
    for (const char* layout : {"us", "de"}) {
        ASSERT_TRUE(g_session->SetLayout(QString::fromLatin1(layout)));
        for (bool caps : {true, false}) {
            ASSERT_TRUE(g_target->Reset(5, QStringLiteral("tab")));
            const unsigned long target = TargetAsEarlierWindow(tracker);
            g_session->SetCapsLock(caps);
            if (!caps)
                g_session->FakeKey(XK_Shift_L, true);
            const TypeResult result = TypeKey(Request(key, TypingSeparator::Tab, target));
            if (!caps)
                g_session->FakeKey(XK_Shift_L, false);
            EXPECT_EQ(result.Outcome, TypeOutcome::Typed) << layout;
            const QString expected = Arrived(blocks, 5, TypingSeparator::Tab);
            EXPECT_EQ(g_target->DumpWhenEqual(expected).toStdString(), expected.toStdString())
                << layout << (caps ? " caps lock" : " shift held");
            // Caps Lock is the user's and comes back as it was.
            EXPECT_EQ(g_session->CapsLockOn(), caps) << layout;
            g_session->SetCapsLock(false);
        }
    }
}

TEST_F(TypingX11, FocusMovedAwayAfterTwoBlocksStopsTyping)
{
    const unsigned long bystander = g_session->CreateWindow("bystander", true);
    ActiveWindowTracker tracker = NewTracker();
    ASSERT_TRUE(g_target->Reset(5, QStringLiteral("tab")));
    const QString key = QStringLiteral("ABCDE-12345-FGHIJ-67890-KLMN0");
    TypeRequest request = Request(key, TypingSeparator::Tab, TargetAsEarlierWindow(tracker));
    request.AfterBlock = [&](int typed) {
        if (typed == 2) {
            EXPECT_TRUE(g_session->Activate(bystander));
        }
    };
    g_session->KeyEventsOf(bystander);
    const TypeResult result = TypeKey(request);
    EXPECT_EQ(result.Outcome, TypeOutcome::FocusLost);
    EXPECT_EQ(result.BlocksTyped, 2);
    EXPECT_EQ(result.Message().toStdString(),
              "Das Eintippen wurde angehalten, weil ein anderes Fenster aktiv wurde. "
              "Eingetippt wurden 2 von 5 Bl\xC3\xB6"
              "cken.");
    QThread::msleep(200);
    EXPECT_EQ(g_target->Dump().toStdString(), "ABCDE|12345|||||");
    EXPECT_EQ(g_session->KeyEventsOf(bystander), 0);
    g_session->DestroyWindow(bystander);
}

TEST_F(TypingX11, FocusMovedAwayInsideABlockCountsOnlyTheWholeBlocksBefore)
{
    // Boxes that move on by themselves: nothing is typed between blocks, so
    // the stop comes inside block 2, which did not arrive whole.
    const unsigned long bystander = g_session->CreateWindow("bystander", true);
    ActiveWindowTracker tracker = NewTracker();
    ASSERT_TRUE(g_target->Reset(5, QStringLiteral("auto")));
    TypeRequest request = Request(QStringLiteral("ABCDE-12345-FGHIJ"), TypingSeparator::Nothing,
                                  TargetAsEarlierWindow(tracker));
    request.AfterBlock = [&](int typed) {
        if (typed == 1) {
            EXPECT_TRUE(g_session->Activate(bystander));
        }
    };
    g_session->KeyEventsOf(bystander);
    const TypeResult result = TypeKey(request);
    EXPECT_EQ(result.Outcome, TypeOutcome::FocusLost);
    EXPECT_EQ(result.BlocksTyped, 1);
    EXPECT_EQ(result.Message().toStdString(),
              "Das Eintippen wurde angehalten, weil ein anderes Fenster aktiv wurde. "
              "Eingetippt wurden 1 von 3 Bl\xC3\xB6"
              "cken.");
    QThread::msleep(200);
    EXPECT_EQ(g_target->Dump().toStdString(), "ABCDE||||||");
    EXPECT_EQ(g_session->KeyEventsOf(bystander), 0);
    g_session->DestroyWindow(bystander);
}

TEST_F(TypingX11, EscapeStopsTyping)
{
    ActiveWindowTracker tracker = NewTracker();
    ASSERT_TRUE(g_target->Reset(5, QStringLiteral("tab")));
    TypeRequest request = Request(QStringLiteral("ABCDE-12345-FGHIJ"), TypingSeparator::Tab,
                                  TargetAsEarlierWindow(tracker));
    request.AfterBlock = [](int typed) {
        if (typed == 1)
            g_session->FakeKey(XK_Escape, true);
    };
    const TypeResult result = TypeKey(request);
    g_session->FakeKey(XK_Escape, false);
    EXPECT_EQ(result.Outcome, TypeOutcome::Cancelled);
    EXPECT_EQ(result.BlocksTyped, 1);
    EXPECT_NE(result.Message().indexOf(QStringLiteral("1 von 3 Blöcken")), -1);
    QThread::msleep(200);
    EXPECT_EQ(g_target->Dump().toStdString(), "ABCDE||||||");
}

TEST_F(TypingX11, NothingIsTypedWithoutAProperEarlierWindow)
{
    ASSERT_TRUE(g_target->Reset(5, QStringLiteral("tab")));
    const QString key = QStringLiteral("ABCDE-12345");

    // Only our own window was active since the tracker started.
    ASSERT_TRUE(g_session->Activate(g_ownWindow));
    ActiveWindowTracker fresh = NewTracker();
    ASSERT_TRUE(g_session->Activate(g_ownWindow));
    QThread::msleep(50);
    fresh.ProcessPending();
    EXPECT_EQ(fresh.LastForeignWindow(), 0u);
    TypeResult result = TypeKey(Request(key, TypingSeparator::Tab, fresh.LastForeignWindow()));
    EXPECT_EQ(result.Outcome, TypeOutcome::NoWindow);
    EXPECT_EQ(result.Message().toStdString(),
              "Es ist kein Fenster bekannt, in das der Schl\xC3\xBCssel getippt werden kann. Klicken Sie "
              "zuerst in das Eingabefeld des anderen Programms und w\xC3\xA4hlen Sie dann in keyhoards "
              "\"Eintippen\".");

    // The earlier window was closed meanwhile.
    const unsigned long closed = g_session->CreateWindow("closed", false);
    ActiveWindowTracker tracker = NewTracker();
    ASSERT_EQ(ForeignThenOwn(tracker, closed), closed);
    g_session->DestroyWindow(closed);
    result = TypeKey(Request(key, TypingSeparator::Tab, tracker.LastForeignWindow()));
    EXPECT_EQ(result.Outcome, TypeOutcome::WindowGone);
    EXPECT_NE(result.Message().indexOf(QStringLiteral("Es wurde nichts eingetippt.")), -1);

    // A window of ours is never typed into, even when named.
    result = TypeKey(Request(key, TypingSeparator::Tab, g_ownWindow));
    EXPECT_EQ(result.Outcome, TypeOutcome::OwnWindow);

    QThread::msleep(100);
    EXPECT_EQ(g_target->Dump().toStdString(), "||||||");
}

} // namespace

int main(int argc, char** argv)
{
    // A held shortcut is let go from a thread with a connection of its own.
    XInitThreads();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // Skipped, not failed, where the X tools are missing (ctest SKIP_RETURN_CODE).
    for (const char* tool : {"Xvfb", "openbox", "setxkbmap"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::printf("%s not installed: typing tests skipped\n", tool);
            return 77;
        }
    }
    if (!TypingBuiltIn()) {
        std::printf("built without libX11/libXtst: typing tests skipped\n");
        return 77;
    }
    XTestSession session;
    if (!session.Started() || !session.Failure().isEmpty()) {
        std::printf("%s\n", qPrintable(session.Failure()));
        return 1;
    }
    g_session = &session;
    g_ownWindow = session.CreateWindow("keyhoards", false);
    int status = 1;
    {
        TargetProgram target(QStringLiteral(KEYHOARDS_TYPING_TARGET));
        if (target.WindowId() == 0) {
            std::printf("the target program did not start\n");
            return 1;
        }
        g_target = &target;
        status = RUN_ALL_TESTS();
        g_target = nullptr;
    }
    return status;
}
