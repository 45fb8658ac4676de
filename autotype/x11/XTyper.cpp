#include "autotype/Typer.h"

// Qt before Xlib, whose macros (None, Bool) would break its headers.
#include <QByteArray>

#include "autotype/x11/XKeyboard.h"
#include "autotype/x11/XWindows.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

TypeResult Ended(TypeOutcome outcome, const TypeRequest& request, int typed = 0)
{
    TypeResult result;
    result.Outcome = outcome;
    result.BlocksTyped = typed;
    result.BlocksTotal = static_cast<int>(request.Blocks.size());
    return result;
}

// The keystrokes of each block, and of the separator typed before every block
// but the first; planned whole before the first keystroke, so a character
// that cannot be typed stops the run while nothing has arrived yet.
struct Plan {
    std::vector<std::vector<Keystroke>> Blocks;
    std::vector<Keystroke> Separator;
    QString Untypable;
};

Plan PlanKeystrokes(XKeyboard& keyboard, const TypeRequest& request)
{
    Plan plan;
    auto strokesOf = [&](const QString& text, std::vector<Keystroke>& out, bool separator = false) {
        for (char32_t c : text.toUcs4()) {
            // Enter and other control characters in a key are never typed.
            if (!separator && (c < 0x20 || c == 0x7f || (c >= 0x80 && c < 0xa0)))
                continue;
            const auto stroke = keyboard.StrokeFor(c);
            if (!stroke) {
                plan.Untypable = QString::fromUcs4(&c, 1);
                return false;
            }
            out.push_back(*stroke);
        }
        return true;
    };
    switch (request.Options.Separator) {
    case TypingSeparator::Tab:
        strokesOf(QStringLiteral("\t"), plan.Separator, true);
        break;
    case TypingSeparator::Dash:
        strokesOf(QStringLiteral("-"), plan.Separator);
        break;
    case TypingSeparator::Nothing:
        break;
    }
    for (const QString& block : request.Blocks) {
        plan.Blocks.emplace_back();
        if (!strokesOf(block, plan.Blocks.back()))
            break;
    }
    return plan;
}

// Why typing must stop before the next keystroke, if it must.
std::optional<TypeOutcome> Interruption(Display* display, XKeyboard& keyboard, Window target)
{
    if (keyboard.EscapeDown())
        return TypeOutcome::Cancelled;
    if (!xwin::FocusWithin(display, target))
        return TypeOutcome::FocusLost;
    return std::nullopt;
}

TypeResult TypeBlocks(Display* display, Window target, const TypeRequest& request)
{
    XKeyboard keyboard(display);
    const Plan plan = PlanKeystrokes(keyboard, request);
    if (!plan.Untypable.isEmpty()) {
        TypeResult result = Ended(TypeOutcome::CannotType, request);
        result.Character = plan.Untypable;
        return result;
    }
    // Programs learn of remapped keys from an event; give them time to read
    // the new map before the first key that needs it.
    if (keyboard.MappedSpareKeys()) {
        XSync(display, False);
        std::this_thread::sleep_for(60ms);
    }
    keyboard.NeutraliseModifiers();
    const auto pause = std::chrono::milliseconds(request.Options.DelayMs);
    auto typeAll = [&](const std::vector<Keystroke>& strokes) -> std::optional<TypeOutcome> {
        for (const Keystroke& stroke : strokes) {
            if (auto stop = Interruption(display, keyboard, target))
                return stop;
            keyboard.Type(stroke);
            std::this_thread::sleep_for(pause);
        }
        return std::nullopt;
    };
    for (size_t i = 0; i < plan.Blocks.size(); ++i) {
        if (i > 0) {
            if (auto stop = typeAll(plan.Separator))
                return Ended(*stop, request, static_cast<int>(i));
        }
        if (auto stop = typeAll(plan.Blocks[i]))
            return Ended(*stop, request, static_cast<int>(i));
        if (request.AfterBlock)
            request.AfterBlock(static_cast<int>(i) + 1);
    }
    return Ended(TypeOutcome::Typed, request, static_cast<int>(plan.Blocks.size()));
}

} // namespace

bool TypingBuiltIn()
{
    return true;
}

bool IsWaylandSession()
{
    return qgetenv("XDG_SESSION_TYPE") == "wayland" || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

TypeResult TypeKey(const TypeRequest& request)
{
    if (request.Blocks.isEmpty())
        return Ended(TypeOutcome::EmptyKey, request);
    DisplayPtr display(XOpenDisplay(nullptr));
    if (!display)
        return Ended(request.WaylandSession ? TypeOutcome::WaylandOnly : TypeOutcome::Unavailable, request);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display.get(), &event, &error, &major, &minor))
        return Ended(TypeOutcome::Unavailable, request);
    if (request.Target == 0)
        return Ended(request.WaylandSession ? TypeOutcome::WaylandOnly : TypeOutcome::NoWindow, request);
    const auto& own = request.OwnWindows;
    if (std::find(own.begin(), own.end(), request.Target) != own.end())
        return Ended(TypeOutcome::OwnWindow, request);
    const Window target = request.Target;
    if (!xwin::Exists(display.get(), target))
        return Ended(TypeOutcome::WindowGone, request);
    if (xwin::ProcessOf(display.get(), target) == ::getpid())
        return Ended(TypeOutcome::OwnWindow, request);

    // Keys still held would reach the other program after its activation and
    // meet the keystrokes of the same keys.
    WaitForKeysUp(display.get(), 1s);
    xwin::RequestActivation(display.get(), target, xwin::ServerTime(display.get()));
    if (!xwin::WaitForFocus(display.get(), target, 2s)) {
        const bool gone = !xwin::Exists(display.get(), target);
        return Ended(gone ? TypeOutcome::WindowGone : TypeOutcome::NotActivated, request);
    }
    return TypeBlocks(display.get(), target, request);
}
