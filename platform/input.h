// input.h: the input state, sampled once per frame in the event phase. Every query returns the
// same answer for the whole frame. Positions are screen pixels with a bottom-left origin.
//
// Backends (the SDL window, the test harness, the headless runner) feed events through
// input::backend(); events queue until the next sample, so a press and release between two
// samples reads as pressed and released in one frame.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math.h"

namespace plat::input {

enum class Key : std::uint16_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Escape, Tab, Return, Backspace, Delete, Insert, Space,
    Home, End, PageUp, PageDown, LeftArrow, RightArrow, UpArrow, DownArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, LeftSuper, RightSuper,
    CapsLock, NumLock, ScrollLock, PrintScreen, Pause, Menu,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash,
    BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPeriod, KeypadDivide, KeypadMultiply, KeypadMinus, KeypadPlus, KeypadEnter,
    Count
};

enum class TouchPhase { Pressed, Moved, Held, Released };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Held;
    Vec2 position{0.0f};
    Vec2 delta{0.0f};
};

// Touches, oldest first; index 0 is the first touch.
int touchCount();
Touch touch(int index);

// Mouse buttons: 0 left, 1 right, 2 middle.
bool buttonPressed(int button);
bool buttonHeld(int button);
bool buttonReleased(int button);
Vec2 pointer();
// Wheel notches this frame; y positive when turned away from the user.
Vec2 wheel();

bool keyPressed(Key key);
bool keyHeld(Key key);
bool keyReleased(Key key);
// Hides this frame's press and release of `key` from every later query.
void consume(Key key);

// "Escape", "A", "F5", "LeftBracket", ... (the enumerator names); None for an unknown name.
Key keyFromName(std::string_view name);
std::string_view keyName(Key key);

// What backends call; events are applied at the next sample.
class Backend {
public:
    void pressKey(Key key);  // repeats while held are ignored
    void releaseKey(Key key);
    void pressButton(int button);
    void releaseButton(int button);
    void moveMouse(Vec2 pixels);
    void scrollWheel(Vec2 notches);
    void touchBegin(int id, Vec2 pixels);
    void touchMove(int id, Vec2 pixels);
    void touchEnd(int id, Vec2 pixels);
    void touchCancel(int id);
    // Drawable size in pixels; app::screenWidth/Height follow at the next sample.
    void resize(int width, int height);
};
Backend& backend();

// Frame phase 2.
void sample();
// Forgets every event and state (tests).
void reset();

}  // namespace plat::input
