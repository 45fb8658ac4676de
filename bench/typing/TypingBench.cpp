// Typing a key of five blocks (29 characters with its dashes; 25 characters
// and 4 Tabs typed) at the default pause into five boxes of a real window
// under a private Xvfb, from the command to the last character in the last
// box, beside the sum of the 29 pauses slept in the same run.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <thread>

#include "autotype/KeyBlocks.h"
#include "autotype/Typer.h"
#include "store/listfile/TypingOptions.h"
#include "tests/typing/XTestSession.h"

#include <X11/Xlib.h>

namespace {

// Nothing derives this from kKey: a key of another length needs a new number here, or the sum of
// pauses no longer matches what is typed.
constexpr int kKeystrokes = 29;
const char* const kKey = "K7QX2-M9PLR-4TZWB-H3NVC-8YDJF";

// The window is the parent of the edits and frees them; the pointers in box only refer to them.
struct Boxes {
    QWidget window;
    QLineEdit* box[5] = {};
};
// A pointer, because widgets can be made only after the QApplication. main sets it to its local
// Boxes before the benchmarks run.
Boxes* g_boxes = nullptr;

// Sleeps 29 times instead of once for the total, because sleep_for may wake late and each late
// wake-up belongs in the sum that the typing is held against.
void BM_Reference_DelaySum(benchmark::State& state)
{
    const auto pause = std::chrono::milliseconds(TypingOptions{}.DelayMs);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kKeystrokes; ++i)
            std::this_thread::sleep_for(pause);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void BM_TypeFiveBlockKey(benchmark::State& state)
{
    TypeRequest request;
    request.Target = g_boxes->window.winId();
    request.Blocks = SplitKeyBlocks(QString::fromLatin1(kKey));
    const QString last = request.Blocks.back();
    for (auto _ : state) {
        // Empty boxes at the start mean that the last one can reach its block only through the
        // keystrokes of this pass.
        for (QLineEdit* box : g_boxes->box)
            box->clear();
        g_boxes->box[0]->setFocus();
        // Handles the pending focus and repaint events now, before the clock starts.
        QCoreApplication::processEvents();

        QEventLoop loop;
        QElapsedTimer arrived;
        // The signal comes for each character: "8", "8Y" and "8YD" are passed over, and only the
        // full "8YDJF" ends the loop.
        const auto connection = QObject::connect(g_boxes->box[4], &QLineEdit::textChanged, [&](const QString& text) {
            if (text == last)
                loop.quit();
        });
        // Ends the wait after ten seconds if the text does not arrive; the check after the loop
        // then finds the box incomplete. The timer is bound to loop and goes with it, so it cannot
        // cut a later pass short.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        TypeResult result;
        const auto start = std::chrono::steady_clock::now();
        // The typer runs beside the event loop that receives its keystrokes.
        std::thread typer([&] { result = TypeKey(request); });
        loop.exec();
        // Taken before the join, so what the typer still does after its last character is not
        // counted, while starting the thread is.
        const auto end = std::chrono::steady_clock::now();
        // result is written by the other thread and may be read only after this join.
        typer.join();
        // The lambda refers to loop and the connection would outlive it: in the next pass the text
        // would call quit on a loop that is gone.
        QObject::disconnect(connection);
        if (!result.Complete() || g_boxes->box[4]->text() != last) {
            state.SkipWithError(qPrintable(result.Message()));
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["keystrokes"] = kKeystrokes;
}

} // namespace

// The time comes from SetIterationTime here and below, so clearing the boxes and setting the focus
// stay out of it.
BENCHMARK(BM_Reference_DelaySum)->Name("Reference/DelaySum")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeFiveBlockKey)->Name("TypeKey/FiveBlocks")->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    for (const char* tool : {"Xvfb", "openbox"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
            std::fprintf(stderr, "%s not installed: typing benchmark skipped\n", tool);
            // A missing tool ends with a code of its own, apart from the 1 that real failures
            // return.
            return 77;
        }
    }
    // Declared before app and boxes and so destroyed after them: the widgets and the application's
    // display connection go first.
    XTestSession session;
    if (!session.Started() || !session.Failure().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(session.Failure()));
        return 1;
    }
    // Has to be set before the QApplication is made, which picks its platform then. With xcb,
    // winId is the X11 window id that the X calls below need.
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    Boxes boxes;
    auto* row = new QHBoxLayout(&boxes.window);
    for (QLineEdit*& box : boxes.box) {
        box = new QLineEdit(&boxes.window);
        // One block fills a box exactly; a surplus character would be dropped.
        box->setMaxLength(5);
        row->addWidget(box);
    }
    boxes.window.show();
    QCoreApplication::processEvents();
    // The window stands for another program's: the typer refuses windows of its own process.
    Display* display = XOpenDisplay(nullptr);
    XDeleteProperty(display, boxes.window.winId(), XInternAtom(display, "_NET_WM_PID", False));
    // Waits until the server has handled the deletion, so the property is gone before the first
    // keystroke.
    XSync(display, False);
    XCloseDisplay(display);
    if (!session.Activate(boxes.window.winId())) {
        std::fprintf(stderr, "the benchmark window did not become active\n");
        return 1;
    }
    g_boxes = &boxes;

    // QApplication has already removed the options it knows from argc and argv; the benchmark
    // library gets the rest.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
