/*
 * Works out which key and modifiers give a character and sends them as XTEST events. The
 * constructor fills a table from keysym to keystroke and a list of keys without symbols; StrokeFor
 * looks in the table first and takes a key from the list when the character is absent. Type relies
 * on NeutraliseModifiers having run, since a held Shift or an active Caps Lock would change what
 * arrives. The destructor undoes the mappings and locks again what was unlocked, so the display
 * must outlive the object.
 */
#include "autotype/x11/XKeyboard.h"

#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <thread>

namespace {

// The keysym of a character: Latin-1 keysyms are the code itself, every other
// character has the Unicode keysym range.
KeySym KeysymOf(char32_t c)
{
    // Tab lies outside both Latin-1 ranges below and would otherwise become 0x01000009 instead of
    // the keysym that layouts carry.
    if (c == U'\t')
        return XK_Tab;
    if ((c >= 0x20 && c <= 0x7e) || (c >= 0xa0 && c <= 0xff))
        return static_cast<KeySym>(c);
    return 0x01000000 | static_cast<KeySym>(c);
}

} // namespace

XKeyboard::XKeyboard(Display* display) : display_(display)
{
    modifiers_ = XGetModifierMapping(display_);
    shiftKey_ = XKeysymToKeycode(display_, XK_Shift_L);
    level3Key_ = XKeysymToKeycode(display_, XK_ISO_Level3_Shift);
    // With a mask of 0, ReadLayout accepts no level that needs AltGr.
    level3Mask_ = level3Key_ ? ModifierMaskOf(level3Key_) : 0;
    escapeKey_ = XKeysymToKeycode(display_, XK_Escape);
    xkb_ = XkbGetMap(display_, XkbKeyTypesMask | XkbKeySymsMask, XkbUseCoreKbd);
    if (xkb_)
        ReadLayout();
}

XKeyboard::~XKeyboard()
{
    for (KeyCode key : spares_) {
        KeySym none[2] = {NoSymbol, NoSymbol};
        XChangeKeyboardMapping(display_, key, 2, none, 1);
    }
    // The first mask names the modifiers to change, the second their new state: the same mask
    // twice locks them, a second mask of 0 unlocks them.
    if (lockedMods_)
        XkbLockModifiers(display_, XkbUseCoreKbd, lockedMods_, lockedMods_);
    XSync(display_, False);
    if (xkb_)
        XkbFreeKeyboard(xkb_, 0, True);
    if (modifiers_)
        XFreeModifiermap(modifiers_);
}

unsigned int XKeyboard::ModifierMaskOf(KeyCode key) const
{
    if (!modifiers_)
        return 0;
    // The map holds eight rows of max_keypermod keys, one row per modifier bit; a key in row 7
    // gives 1 << 7 = 0x80, which is Mod5Mask.
    for (int mod = 0; mod < 8; ++mod)
        for (int i = 0; i < modifiers_->max_keypermod; ++i)
            if (modifiers_->modifiermap[mod * modifiers_->max_keypermod + i] == key)
                return 1u << mod;
    return 0;
}

// Every key's levels in the current group, kept where Shift and AltGr alone
// reach them; of several ways to a character the one with fewest modifiers.
void XKeyboard::ReadLayout()
{
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    const unsigned int usable = ShiftMask | level3Mask_;
    for (int key = xkb_->min_key_code; key <= xkb_->max_key_code; ++key) {
        const int groups = XkbKeyNumGroups(xkb_, key);
        if (groups == 0 || XkbKeyNumSyms(xkb_, key) == 0) {
            // Keys are visited in ascending order, so the back of freeKeys_ is the highest free
            // key.
            freeKeys_.push_back(static_cast<KeyCode>(key));
            continue;
        }
        // A key may have fewer groups than the active group number, which then wraps: group 2 on a
        // key with two groups reads group 0.
        const int group = state.group % groups;
        const XkbKeyTypePtr type = XkbKeyKeyType(xkb_, key, group);
        for (int level = 0; level < type->num_levels; ++level) {
            const KeySym sym = XkbKeySymEntry(xkb_, key, level, group);
            if (sym == NoSymbol)
                continue;
            std::optional<unsigned int> mask;
            if (level == 0)
                mask = 0;
            for (int e = 0; e < type->map_count && !mask; ++e) {
                const XkbKTMapEntryRec& entry = type->map[e];
                // Levels that need a modifier other than Shift or AltGr are passed over, because a
                // Keystroke cannot express them.
                if (entry.active && entry.level == level && (entry.mods.mask & ~usable) == 0)
                    mask = entry.mods.mask;
            }
            if (!mask || ((*mask & ShiftMask) && !shiftKey_))
                continue;
            Choice choice;
            choice.Stroke = {static_cast<KeyCode>(key), (*mask & ShiftMask) != 0,
                             level3Mask_ && (*mask & level3Mask_) != 0};
            choice.Modifiers = choice.Stroke.Shift + choice.Stroke.Level3;
            auto known = strokes_.find(sym);
            // The strict comparison keeps the lowest key code when two keys need equally many
            // modifiers.
            if (known == strokes_.end() || choice.Modifiers < known->second.Modifiers)
                strokes_[sym] = choice;
        }
    }
}

std::optional<Keystroke> XKeyboard::StrokeFor(char32_t character)
{
    const KeySym sym = KeysymOf(character);
    if (auto known = strokes_.find(sym); known != strokes_.end())
        return known->second.Stroke;
    if (freeKeys_.empty())
        return std::nullopt;
    // The highest free keys are the least likely to be on a real keyboard.
    const KeyCode key = freeKeys_.back();
    freeKeys_.pop_back();
    // The symbol goes on both the plain and the Shift level, so the stroke needs no modifier.
    KeySym both[2] = {sym, sym};
    XChangeKeyboardMapping(display_, key, 2, both, 1);
    spares_.push_back(key);
    Choice choice;
    choice.Stroke.Key = key;
    // Entered in the table so that the same character later reuses this key instead of taking
    // another.
    strokes_[sym] = choice;
    return choice.Stroke;
}

void XKeyboard::NeutraliseModifiers()
{
    char keys[32];
    XQueryKeymap(display_, keys);
    for (int mod = 0; mod < 8 && modifiers_; ++mod)
        for (int i = 0; i < modifiers_->max_keypermod; ++i) {
            const KeyCode key = modifiers_->modifiermap[mod * modifiers_->max_keypermod + i];
            // The key map has one bit per key code: code 50 is bit 2 of byte 6. Unused slots of
            // the modifier map are 0 and skipped.
            if (key && (keys[key / 8] & (1 << (key % 8))))
                XTestFakeKeyEvent(display_, key, False, CurrentTime);
        }
    XkbStateRec state{};
    XkbGetState(display_, XkbUseCoreKbd, &state);
    if (state.latched_mods)
        XkbLatchModifiers(display_, XkbUseCoreKbd, state.latched_mods, 0);
    if (state.locked_mods) {
        // Set only when something is locked, so a second call that finds nothing locked keeps the
        // mask the destructor needs.
        lockedMods_ = state.locked_mods;
        XkbLockModifiers(display_, XkbUseCoreKbd, lockedMods_, 0);
    }
    XSync(display_, False);
}

void XKeyboard::Type(const Keystroke& stroke)
{
    if (stroke.Shift)
        XTestFakeKeyEvent(display_, shiftKey_, True, CurrentTime);
    if (stroke.Level3)
        XTestFakeKeyEvent(display_, level3Key_, True, CurrentTime);
    XTestFakeKeyEvent(display_, stroke.Key, True, CurrentTime);
    XTestFakeKeyEvent(display_, stroke.Key, False, CurrentTime);
    if (stroke.Level3)
        XTestFakeKeyEvent(display_, level3Key_, False, CurrentTime);
    if (stroke.Shift)
        XTestFakeKeyEvent(display_, shiftKey_, False, CurrentTime);
    // Without the sync the events could wait in Xlib's buffer while the caller pauses between
    // keystrokes.
    XSync(display_, False);
}

bool XKeyboard::EscapeDown()
{
    if (!escapeKey_)
        return false;
    char keys[32];
    XQueryKeymap(display_, keys);
    return (keys[escapeKey_ / 8] & (1 << (escapeKey_ % 8))) != 0;
}

bool WaitForKeysUp(Display* display, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        char keys[32];
        XQueryKeymap(display, keys);
        if (std::all_of(std::begin(keys), std::end(keys), [](char bits) { return bits == 0; }))
            return true;
        // The limit is tested after the keys, so even a limit of 0 looks at them once.
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
