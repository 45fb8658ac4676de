#pragma once
// The keyboard as XTEST types on it: which key and which of Shift and AltGr
// (ISO_Level3_Shift) give a character in the current layout and group, spare
// keys mapped for characters the layout lacks, and the modifier state undone
// for a run and put back afterwards.

#include <X11/Xlib.h>
#include <X11/XKBlib.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// One keystroke: a key and the modifier keys held around it.
struct Keystroke {
    KeyCode Key = 0;
    bool Shift = false;
    bool Level3 = false;
};

class XKeyboard {
public:
    // Reads the keyboard map and state of display's core keyboard.
    explicit XKeyboard(Display* display);
    // Puts back the spare keys and the locked modifiers.
    ~XKeyboard();
    XKeyboard(const XKeyboard&) = delete;
    XKeyboard& operator=(const XKeyboard&) = delete;

    // The keystroke for a Unicode character; a character the layout lacks gets
    // a spare key mapped to it. Empty when no spare key is left.
    std::optional<Keystroke> StrokeFor(char32_t character);
    // True when StrokeFor mapped spare keys, which programs must first learn.
    bool MappedSpareKeys() const { return !spares_.empty(); }
    // Releases modifier keys still held and undoes latched and locked
    // modifiers (Caps Lock) until this object goes.
    void NeutraliseModifiers();
    // Presses and releases the keystroke, holding its modifiers around it.
    void Type(const Keystroke& stroke);
    // True while the Escape key is down.
    bool EscapeDown();

private:
    struct Choice {
        Keystroke Stroke;
        int Modifiers = 0;   // how many modifier keys the stroke needs
    };
    void ReadLayout();
    unsigned int ModifierMaskOf(KeyCode key) const;

    Display* display_;
    XkbDescPtr xkb_ = nullptr;
    XModifierKeymap* modifiers_ = nullptr;
    KeyCode shiftKey_ = 0;
    KeyCode level3Key_ = 0;
    unsigned int level3Mask_ = 0;
    KeyCode escapeKey_ = 0;
    std::map<KeySym, Choice> strokes_;
    std::vector<KeyCode> freeKeys_;
    std::vector<KeyCode> spares_;       // mapped by us, emptied again at the end
    unsigned int lockedMods_ = 0;       // undone for the run
};

// Waits until no key of display's keyboard is down, at most `limit`; false
// when some key stayed down. The shortcut that started typing is often still
// held, and a key typed while its own key is down gets lost.
bool WaitForKeysUp(Display* display, std::chrono::milliseconds limit);
