/*
 * Turns one typing command into a single request (the key's blocks, the options, this program's
 * own windows and the last foreign window), has the typer run it, and lets the result decide
 * between silence, a question and a message box. The tracker must have been started earlier:
 * without it the request keeps its default target.
 */
#include "windows/output/TypeKeyCommand.h"

#include "windowkit/Messages.h"
#include "autotype/ActiveWindowTracker.h"
#include "autotype/KeyBlocks.h"

#include <QGuiApplication>
#include <QWindow>
#include <memory>

namespace {

std::unique_ptr<ActiveWindowTracker> g_tracker;
std::function<TypeResult(const TypeRequest&)> g_typerForTests;

// Every window of this program that has a native window now; asked afresh
// each time, as dialogs and menus come and go.
std::vector<unsigned long> OwnWindowIds()
{
    std::vector<unsigned long> ids;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle())
            ids.push_back(static_cast<unsigned long>(window->winId()));
    return ids;
}

} // namespace

void StartTypingTracker()
{
    // A second call keeps the running tracker, and with it the foreign window it remembers.
    if (!g_tracker)
        g_tracker = std::make_unique<ActiveWindowTracker>(OwnWindowIds);
}

TypingFollowUp TypeKeyCommand(QWidget* parent, const QString& key, const TypingOptions& options,
                              bool offerOutputWindow)
{
    TypeRequest request;
    request.Blocks = SplitKeyBlocks(key);
    request.Options = options;
    request.OwnWindows = OwnWindowIds();
    request.WaylandSession = IsWaylandSession();
    if (g_tracker) {
        // Has to come before the target is read, so that the answer takes in the latest change of
        // window.
        g_tracker->ProcessPending();
        request.Target = g_tracker->LastForeignWindow();
    }
    const TypeResult result = g_typerForTests ? g_typerForTests(request) : TypeKey(request);
    if (result.Complete())
        return TypingFollowUp::Nothing;
    // Where the caller allows no offer, the same result falls through to the plain message below.
    if (result.OffersOutputWindow() && offerOutputWindow) {
        const QString question = result.Message() + QStringLiteral("\n\n") + TypeResult::OutputWindowOffer();
        return ConfirmYesNo(parent, question) ? TypingFollowUp::ShowOutputWindow : TypingFollowUp::Nothing;
    }
    ShowMessage(parent, result.Message());
    return TypingFollowUp::Nothing;
}

void SetTyperForTests(std::function<TypeResult(const TypeRequest&)> typer)
{
    g_typerForTests = std::move(typer);
}
