/*
 * Turns backend calls into input state that stays steady between samples. The Backend methods only
 * append events to one queue, and sample() replays them in arrival order onto the key, button,
 * pointer, wheel and touch state that the query functions read. Each sample first clears what
 * belonged to the previous one, so presses, releases, wheel movement and touch deltas last for one
 * sample while held flags and positions carry on. Everything lives in a single static State with
 * no locking.
 */
#include "platform/input.h"

#include <array>
#include <variant>
#include <vector>

#include "platform/app.h"

namespace plat::input {
namespace {

constexpr int kButtons = 3;
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);

// Indexed by the numeric value of Key, so the order must match the enum exactly. The size check
// below catches a missing name but not two swapped ones.
constexpr std::string_view kKeyNames[] = {
    "None", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q",
    "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "Digit0", "Digit1", "Digit2", "Digit3", "Digit4",
    "Digit5", "Digit6", "Digit7", "Digit8", "Digit9", "F1", "F2", "F3", "F4", "F5", "F6", "F7",
    "F8", "F9", "F10", "F11", "F12", "Escape", "Tab", "Return", "Backspace", "Delete", "Insert",
    "Space", "Home", "End", "PageUp", "PageDown", "LeftArrow", "RightArrow", "UpArrow",
    "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "LeftSuper", "RightSuper", "CapsLock", "NumLock", "ScrollLock", "PrintScreen", "Pause", "Menu",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "Comma",
    "Period", "Slash", "BackQuote", "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4",
    "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9", "KeypadPeriod", "KeypadDivide",
    "KeypadMultiply", "KeypadMinus", "KeypadPlus", "KeypadEnter",
};
static_assert(std::size(kKeyNames) == kKeys);

// held carries over from sample to sample; pressed and released are edges that sample() clears
// before it applies new events.
struct ButtonState {
    bool held = false;
    bool pressed = false;
    bool released = false;
};

struct TouchState {
    Touch touch;
    bool endPending = false;  // began and ended between two samples: Released next sample
};

enum class EventKind { KeyDown, KeyUp, ButtonDown, ButtonUp, Move, Wheel, TouchBegin, TouchMove, TouchEnd, TouchCancel, Resize };

// One queued backend call. A resize travels as the width in code and the height in value.x.
struct Event {
    EventKind kind;
    int code = 0;  // key, button or touch id
    Vec2 value{0.0f};
};

struct State {
    std::vector<Event> queue;
    std::array<ButtonState, kKeys> keys{};
    std::array<bool, kKeys> consumed{};
    std::array<ButtonState, kButtons> buttons{};
    Vec2 pointer{0.0f};
    Vec2 wheel{0.0f};
    std::vector<TouchState> touches;
};

State& state() {
    static State s;
    return s;
}

// A key-down on a key already held changes nothing, so auto-repeat never produces a second press
// edge.
void press(ButtonState& b) {
    if (b.held) return;
    b.held = true;
    b.pressed = true;
}

// A release without a preceding press is dropped. Down then up in one batch leaves held false with
// both pressed and released true, so a quick tap is still seen.
void release(ButtonState& b) {
    if (!b.held) return;
    b.held = false;
    b.released = true;
}

// Touches that have ended, or are waiting to be reported as ended, are skipped. An id reused
// straight away therefore gets a new entry instead of reviving the old one.
TouchState* findTouch(int id) {
    for (auto& t : state().touches) {
        if (t.touch.id == id && t.touch.phase != TouchPhase::Released && !t.endPending) return &t;
    }
    return nullptr;
}

// A null position means the touch was cancelled: it ends where it last was and adds no movement.
void endTouch(int id, const Vec2* at) {
    TouchState* t = findTouch(id);
    if (!t) return;
    if (at) {
        t->touch.delta += *at - t->touch.position;
        t->touch.position = *at;
    }
    // A touch that began in this same batch must be seen as Pressed first, so its end is held back
    // until the next sample.
    if (t->touch.phase == TouchPhase::Pressed) {
        t->endPending = true;
    } else {
        t->touch.phase = TouchPhase::Released;
    }
}

void apply(const Event& e) {
    State& s = state();
    switch (e.kind) {
        case EventKind::KeyDown: press(s.keys[static_cast<std::size_t>(e.code)]); break;
        case EventKind::KeyUp: release(s.keys[static_cast<std::size_t>(e.code)]); break;
        case EventKind::ButtonDown: press(s.buttons[static_cast<std::size_t>(e.code)]); break;
        case EventKind::ButtonUp: release(s.buttons[static_cast<std::size_t>(e.code)]); break;
        case EventKind::Move: s.pointer = e.value; break;
        case EventKind::Wheel: s.wheel += e.value; break;
        case EventKind::TouchBegin:
            // A second begin for an id that is still down is ignored.
            if (!findTouch(e.code)) s.touches.push_back({Touch{e.code, TouchPhase::Pressed, e.value, Vec2(0.0f)}, false});
            break;
        case EventKind::TouchMove:
            if (TouchState* t = findTouch(e.code)) {
                // Several moves in one batch add up: from x 10 to 12 to 15 gives a delta of 5,
                // measured from the position at the previous sample.
                t->touch.delta += e.value - t->touch.position;
                t->touch.position = e.value;
                // A touch that began in this batch stays Pressed even if it also moved, so its
                // start is not lost.
                if (t->touch.phase == TouchPhase::Held) t->touch.phase = TouchPhase::Moved;
            }
            break;
        case EventKind::TouchEnd: endTouch(e.code, &e.value); break;
        case EventKind::TouchCancel: endTouch(e.code, nullptr); break;
        case EventKind::Resize: app::setScreenSize(e.code, static_cast<int>(e.value.x)); break;
    }
}

// Rejects None, Count and anything beyond, which keeps the array indexing in the queries and in
// apply() within bounds.
bool validKey(Key k) { return k > Key::None && k < Key::Count; }
bool validButton(int b) { return b >= 0 && b < kButtons; }
std::size_t at(Key k) { return static_cast<std::size_t>(k); }

void push(EventKind kind, int code, Vec2 value = Vec2(0.0f)) { state().queue.push_back({kind, code, value}); }

}  // namespace

// The order matters: old edges and deltas are cleared first, then touches advance a phase, and
// only then are new events applied on top.
void sample() {
    State& s = state();
    for (auto& k : s.keys) k.pressed = k.released = false;
    s.consumed.fill(false);
    for (auto& b : s.buttons) b.pressed = b.released = false;
    s.wheel = Vec2(0.0f);
    // Released touches have been visible for one full sample by now. They must go before the loop
    // below, which would otherwise turn them back to Held.
    std::erase_if(s.touches, [](const TouchState& t) { return t.touch.phase == TouchPhase::Released; });
    for (auto& t : s.touches) {
        t.touch.delta = Vec2(0.0f);
        t.touch.phase = t.endPending ? TouchPhase::Released : TouchPhase::Held;
        t.endPending = false;
    }
    std::vector<Event> events;
    // The queue is emptied before replay, so an event pushed while applying would wait for the
    // next sample and not disturb this loop.
    events.swap(s.queue);
    for (const Event& e : events) apply(e);
}

// Also discards queued events. The screen size already passed to app is not restored.
void reset() { state() = State{}; }

int touchCount() { return static_cast<int>(state().touches.size()); }

// An index out of range gives a default Touch, with id 0 and phase Held, so callers should check
// touchCount() first.
Touch touch(int index) {
    if (index < 0 || index >= touchCount()) return {};
    return state().touches[static_cast<std::size_t>(index)].touch;
}

bool buttonPressed(int b) { return validButton(b) && state().buttons[static_cast<std::size_t>(b)].pressed; }
bool buttonHeld(int b) { return validButton(b) && state().buttons[static_cast<std::size_t>(b)].held; }
bool buttonReleased(int b) { return validButton(b) && state().buttons[static_cast<std::size_t>(b)].released; }
Vec2 pointer() { return state().pointer; }
Vec2 wheel() { return state().wheel; }

bool keyPressed(Key k) { return validKey(k) && !state().consumed[at(k)] && state().keys[at(k)].pressed; }
// Ignores consume(): a consumed key still reads as held.
bool keyHeld(Key k) { return validKey(k) && state().keys[at(k)].held; }
bool keyReleased(Key k) { return validKey(k) && !state().consumed[at(k)] && state().keys[at(k)].released; }

void consume(Key k) {
    if (validKey(k)) state().consumed[at(k)] = true;
}

// Keys and buttons are checked before queuing because apply() indexes its arrays with the code
// unchecked.
void Backend::pressKey(Key key) {
    if (validKey(key)) push(EventKind::KeyDown, static_cast<int>(key));
}
void Backend::releaseKey(Key key) {
    if (validKey(key)) push(EventKind::KeyUp, static_cast<int>(key));
}
void Backend::pressButton(int button) {
    if (validButton(button)) push(EventKind::ButtonDown, button);
}
void Backend::releaseButton(int button) {
    if (validButton(button)) push(EventKind::ButtonUp, button);
}
void Backend::moveMouse(Vec2 pixels) { push(EventKind::Move, 0, pixels); }
void Backend::scrollWheel(Vec2 notches) { push(EventKind::Wheel, 0, notches); }
void Backend::touchBegin(int id, Vec2 pixels) { push(EventKind::TouchBegin, id, pixels); }
void Backend::touchMove(int id, Vec2 pixels) { push(EventKind::TouchMove, id, pixels); }
void Backend::touchEnd(int id, Vec2 pixels) { push(EventKind::TouchEnd, id, pixels); }
void Backend::touchCancel(int id) { push(EventKind::TouchCancel, id); }
void Backend::resize(int width, int height) { push(EventKind::Resize, width, Vec2(static_cast<float>(height), 0.0f)); }

// A case-sensitive linear search that starts after None, so the text "None" and an unknown name
// give the same result.
Key keyFromName(std::string_view name) {
    for (std::size_t i = 1; i < kKeys; ++i) {
        if (kKeyNames[i] == name) return static_cast<Key>(i);
    }
    return Key::None;
}

std::string_view keyName(Key key) { return validKey(key) ? kKeyNames[at(key)] : kKeyNames[0]; }

Backend& backend() {
    static Backend b;
    return b;
}

}  // namespace plat::input
