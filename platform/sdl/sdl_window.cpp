/*
 * Wraps one SDL window and its GL context, and translates SDL's events for the rest of the
 * program. Each pass of the main loop drains the queue in pumpEvents(), which sends keys, pointer
 * and touches to the input backend and window changes to the frame hooks. Positions are converted
 * on the way from SDL's top-left origin to drawable pixels with a bottom-left origin. The
 * minimised flag, set by window events, tells the loop to wait instead of drawing.
 */
#include "platform/sdl/sdl_window.h"

#include "platform/app.h"
#include "platform/frame.h"
#include "platform/input.h"
#include "platform/log.h"

#include <SDL.h>

#include <unordered_map>

namespace plat {

namespace {

using input::Key;

// Scancodes name physical key positions, so the result does not depend on the keyboard layout. The
// ranges below need the matching Key values to be consecutive and in the same order:
// SDL_SCANCODE_C lies 2 after A and gives Key::A + 2.
Key keyOf(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return static_cast<Key>(static_cast<int>(Key::A) + (s - SDL_SCANCODE_A));
    // SDL places 0 after 9, not before 1, so 0 is left to the table; the keypad is handled the
    // same way.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return static_cast<Key>(static_cast<int>(Key::Digit1) + (s - SDL_SCANCODE_1));
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (s - SDL_SCANCODE_F1));
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return static_cast<Key>(static_cast<int>(Key::Keypad1) + (s - SDL_SCANCODE_KP_1));
    static const std::unordered_map<int, Key> table{
        {SDL_SCANCODE_0, Key::Digit0}, {SDL_SCANCODE_ESCAPE, Key::Escape}, {SDL_SCANCODE_AC_BACK, Key::Escape},
        {SDL_SCANCODE_TAB, Key::Tab}, {SDL_SCANCODE_RETURN, Key::Return}, {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_DELETE, Key::Delete}, {SDL_SCANCODE_INSERT, Key::Insert}, {SDL_SCANCODE_SPACE, Key::Space},
        {SDL_SCANCODE_HOME, Key::Home}, {SDL_SCANCODE_END, Key::End}, {SDL_SCANCODE_PAGEUP, Key::PageUp},
        {SDL_SCANCODE_PAGEDOWN, Key::PageDown}, {SDL_SCANCODE_LEFT, Key::LeftArrow},
        {SDL_SCANCODE_RIGHT, Key::RightArrow}, {SDL_SCANCODE_UP, Key::UpArrow}, {SDL_SCANCODE_DOWN, Key::DownArrow},
        {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LCTRL, Key::LeftControl}, {SDL_SCANCODE_RCTRL, Key::RightControl},
        {SDL_SCANCODE_LALT, Key::LeftAlt}, {SDL_SCANCODE_RALT, Key::RightAlt}, {SDL_SCANCODE_LGUI, Key::LeftSuper},
        {SDL_SCANCODE_RGUI, Key::RightSuper}, {SDL_SCANCODE_CAPSLOCK, Key::CapsLock},
        {SDL_SCANCODE_NUMLOCKCLEAR, Key::NumLock}, {SDL_SCANCODE_SCROLLLOCK, Key::ScrollLock},
        {SDL_SCANCODE_PRINTSCREEN, Key::PrintScreen}, {SDL_SCANCODE_PAUSE, Key::Pause},
        {SDL_SCANCODE_APPLICATION, Key::Menu}, {SDL_SCANCODE_MINUS, Key::Minus}, {SDL_SCANCODE_EQUALS, Key::Equals},
        {SDL_SCANCODE_LEFTBRACKET, Key::LeftBracket}, {SDL_SCANCODE_RIGHTBRACKET, Key::RightBracket},
        {SDL_SCANCODE_BACKSLASH, Key::Backslash}, {SDL_SCANCODE_SEMICOLON, Key::Semicolon},
        {SDL_SCANCODE_APOSTROPHE, Key::Quote}, {SDL_SCANCODE_COMMA, Key::Comma}, {SDL_SCANCODE_PERIOD, Key::Period},
        {SDL_SCANCODE_SLASH, Key::Slash}, {SDL_SCANCODE_GRAVE, Key::BackQuote}, {SDL_SCANCODE_KP_0, Key::Keypad0},
        {SDL_SCANCODE_KP_PERIOD, Key::KeypadPeriod}, {SDL_SCANCODE_KP_DIVIDE, Key::KeypadDivide},
        {SDL_SCANCODE_KP_MULTIPLY, Key::KeypadMultiply}, {SDL_SCANCODE_KP_MINUS, Key::KeypadMinus},
        {SDL_SCANCODE_KP_PLUS, Key::KeypadPlus}, {SDL_SCANCODE_KP_ENTER, Key::KeypadEnter},
    };
    auto it = table.find(s);
    // Keys outside the ranges and the table, such as F13, come out as Key::None.
    return it != table.end() ? it->second : Key::None;
}

// Input numbers the buttons left, right, middle from 0, while SDL counts left, middle, right from
// 1. Extra buttons give -1, which the caller has to test for.
int buttonOf(Uint8 sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

// Each failure undoes the steps that had succeeded before it, in reverse order, so a null result
// leaves no window or context behind.
std::unique_ptr<SdlWindow> SdlWindow::open(const Options& options) {
    // Input reports touches and the mouse as they are: no emulation either way.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log::error("sdl", std::string("cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // we draw into our own framebuffer
    SDL_Window* w = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     options.size.x, options.size.y,
                                     SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w) {
        log::error("sdl", std::string("cannot open a window: ") + SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    // Creating the context also makes it current on this thread, which the renderer relies on
    // later.
    SDL_GLContext ctx = SDL_GL_CreateContext(w);
    if (!ctx) {
        log::error("sdl", std::string("no OpenGL 3.3 core context: ") + SDL_GetError());
        SDL_DestroyWindow(w);
        SDL_Quit();
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used here. Once the two handles
    // are stored, the destructor is what releases them.
    std::unique_ptr<SdlWindow> out(new SdlWindow());
    out->window_ = w;
    out->context_ = ctx;
    const Vec2i size = out->drawableSize();
    input::backend().resize(size.x, size.y);
    return out;
}

// The context goes before the window it was created for.
SdlWindow::~SdlWindow() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
#ifdef GESTO_SANITIZE
    // Holds the GL library past the window: unloaded, the driver's own leaks at exit reach
    // LeakSanitizer without a module name to suppress them by.
    SDL_GL_LoadLibrary(nullptr);
#endif
    SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
#ifndef GESTO_SANITIZE
    // Unloading the GL driver under LeakSanitizer reports leaks inside Mesa.
    SDL_Quit();
#endif
}

// On a HiDPI display this exceeds the window's size in points: a 1280x720 window at scale 2 gives
// 2560x1440.
Vec2i SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return {w, h};
}

// Window points (top-left origin) to drawable pixels (bottom-left origin).
Vec2 SdlWindow::toPixels(int x, int y) const {
    // With a 1280x720 window and a 2560x1440 drawable, the point (100, 50) becomes (200, 1340):
    // both axes double, then y is measured from the bottom. A window size of zero falls back to a
    // scale of 1 and avoids a division by zero.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    const Vec2i d = drawableSize();
    const float sx = ww > 0 ? float(d.x) / ww : 1.0f;
    const float sy = wh > 0 ? float(d.y) / wh : 1.0f;
    return {x * sx, d.y - y * sy};
}

void SdlWindow::onWindowEvent(const void* e) {
    const auto& w = *static_cast<const SDL_WindowEvent*>(e);
    switch (w.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
            minimised_ = true;
            frame::enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Restored and maximised events also arrive for a window that was never minimised. The
            // flag pairs each enterForeground() with an earlier enterBackground().
            if (minimised_) {
                minimised_ = false;
                frame::enterForeground();
            }
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // While minimised the app has already been told it is in the background, so focus
            // changes are dropped.
            if (!minimised_) frame::focusChanged(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (!minimised_) frame::focusChanged(false);
            break;
        // SDL sends this for resizes by the user and by the program alike, so the input state
        // follows both.
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
            const Vec2i size = drawableSize();
            input::backend().resize(size.x, size.y);
            break;
        }
        default: break;
    }
}

bool SdlWindow::pumpEvents() {
    auto& in = input::backend();
    const Vec2i size = drawableSize();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: app::quit(); break;
            case SDL_WINDOWEVENT: onWindowEvent(&e.window); break;
            case SDL_KEYDOWN:
                // A held key makes SDL repeat the event; only the first one counts as a press.
                if (!e.key.repeat) in.pressKey(keyOf(e.key.keysym.scancode));
                break;
            case SDL_KEYUP: in.releaseKey(keyOf(e.key.keysym.scancode)); break;
            case SDL_MOUSEMOTION: in.moveMouse(toPixels(e.motion.x, e.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int b = buttonOf(e.button.button);
                // The pointer moves first, so the press or release is handled at the place of the
                // click. Buttons without a mapping still move it.
                in.moveMouse(toPixels(e.button.x, e.button.y));
                if (b >= 0 && e.type == SDL_MOUSEBUTTONDOWN) in.pressButton(b);
                if (b >= 0 && e.type == SDL_MOUSEBUTTONUP) in.releaseButton(b);
                break;
            }
            case SDL_MOUSEWHEEL: {
                // A flipped direction means SDL's values have the opposite sign, so multiplying by
                // -1 gives every wheel the same sense.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                in.scrollWheel(Vec2(e.wheel.preciseX, e.wheel.preciseY) * flip);
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Normalised, top-left origin.
                const Vec2 px(e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y);
                const int id = static_cast<int>(e.tfinger.fingerId);
                if (e.type == SDL_FINGERDOWN) in.touchBegin(id, px);
                else if (e.type == SDL_FINGERMOTION) in.touchMove(id, px);
                else in.touchEnd(id, px);
                break;
            }
            default: break;
        }
    }
    // Read from the app's state after the queue is empty, so events behind SDL_QUIT are still
    // delivered, and a quit requested elsewhere also returns false.
    return !app::quitRequested();
}

// With a null pointer SDL leaves the event queued for the next pumpEvents(). The 100 ms limit lets
// the loop come round and check for a quit even when nothing happens.
void SdlWindow::waitForEvent() const { SDL_WaitEventTimeout(nullptr, 100); }

void SdlWindow::swap() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

void SdlWindow::setVSync(int count) {
    // The main loop calls this before each frame, so only a changed value reaches SDL. The stored
    // value starts at -1, which lets a first call with 0 or 1 through.
    if (count == vsync_) return;
    vsync_ = count;
    SDL_GL_SetSwapInterval(count);
}

}  // namespace plat
