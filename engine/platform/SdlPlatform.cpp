/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into the engine's input
 * events. Open works in a fixed order (video subsystem, window, context), and if a stage fails the
 * destructor undoes those already reached. Each frame, PollEvents drains the queue, notes the keys
 * that went down and converts pointer positions with the sizes cached by RefreshDrawableSize.
 * SwapBuffers then presents the frame and lets the pacer wait, unless the browser sets the pace.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"

namespace engine {
namespace {

// SDL's codes for letters and digits are contiguous, so each range maps by offset: SDLK_c lies 2
// past SDLK_a, which gives 'c' and then Key::C. A key without a match becomes Unknown, which
// PollEvents drops.
Key TranslateKey(SDL_Keycode code) {
    if (code >= SDLK_a && code <= SDLK_z) return KeyFromChar(static_cast<char>('a' + (code - SDLK_a)));
    if (code >= SDLK_0 && code <= SDLK_9) return KeyFromChar(static_cast<char>('0' + (code - SDLK_0)));
    // SDL orders the keypad 1 to 9 and then 0, so keypad 0 lies outside this range and has its own
    // case in the switch.
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9)
        return KeyFromChar(static_cast<char>('1' + (code - SDLK_KP_1)));
    switch (code) {
        case SDLK_KP_0: return Key::Digit0;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        default: return Key::Unknown;
    }
}

// Starts the video subsystem; with no display and no driver forced by the
// user, retries with the offscreen driver so headless machines still render.
bool InitVideo() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    // Copied at once, because SDL keeps its error text in a buffer that a later failure
    // overwrites.
    const std::string firstError = SDL_GetError();
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced != nullptr && forced[0] != '\0') {
        Log::Error("Platform: cannot start SDL video driver '{0}': {1}", forced, firstError);
        return false;
    }
    Log::Info("Platform: no display ({0}); trying the offscreen video driver", firstError);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
    Log::Error("Platform: cannot start any SDL video driver: {0}", SDL_GetError());
    return false;
}

}  // namespace

// The clock is only stored here. The pacer first reads it in FrameDone, after Open has set the
// counter fields that NowSeconds uses. The lambda captures `this`, so the object must keep its
// address.
SdlPlatform::SdlPlatform()
    : _pacer([this] { return NowSeconds(); },
             [](double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }) {}

std::unique_ptr<SdlPlatform> SdlPlatform::Create(const SdlPlatformOptions& options) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    if (!platform->Open(options)) return nullptr;
    return platform;
}

bool SdlPlatform::Open(const SdlPlatformOptions& options) {
    // Touch is read as touch (the first finger is the pointer); neither kind
    // is synthesised from the other, which would send every press twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!InitVideo()) return false;
    // Set only once video has started, so the destructor does not shut down a subsystem that never
    // came up.
    _videoInitialised = true;
    _videoDriver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    _counterStart = SDL_GetPerformanceCounter();
    _counterFrequency = static_cast<double>(SDL_GetPerformanceFrequency());

#ifdef __EMSCRIPTEN__
    // WebGL2 is offered only for an OpenGL ES 3.0 request.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    // ES copies and resolves only between like formats: the page's buffer
    // gets the alpha the renderer's own targets have.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
    // SDL picks the window's pixel format from these attributes, so they must be set before
    // SDL_CreateWindow.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    // ALLOW_HIGHDPI lets the drawable have more pixels than the window has units, which is why the
    // two sizes are stored separately and pointer positions are scaled.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.visibility == WindowVisibility::Hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    if (options.mode == WindowMode::Fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each side falls back on its own: a requested 0x720 opens as 540x720.
    const int w = options.size.x > 0 ? options.size.x : 540;
    const int h = options.size.y > 0 ? options.size.y : 960;
    _window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               w, h, flags);
    if (_window == nullptr) {
        Log::Error("Platform: cannot create a {0}x{1} window ({2}): {3}", w, h, _videoDriver,
                   SDL_GetError());
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (_context == nullptr) {
        Log::Error("Platform: cannot create an OpenGL 3.3 core context ({0}): {1}", _videoDriver,
                   SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
#ifndef __EMSCRIPTEN__
    // epoxy reports major * 10 + minor, so 3.3 is 33. It asks the current context, so this check
    // has to follow SDL_GL_MakeCurrent.
    if (epoxy_gl_version() < 33) {
        Log::Error("Platform: OpenGL {0}.{1} is too old; 3.3 is needed", epoxy_gl_version() / 10,
                   epoxy_gl_version() % 10);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
        // Keeps the destructor from deleting the same context again.
        _context = nullptr;
        return false;
    }
#endif
    // A driver that refuses the interval returns nonzero, which leaves _vsyncActive false and the
    // pacer sleeping out every leftover.
    _vsyncActive = options.vsync == VsyncMode::On && SDL_GL_SetSwapInterval(1) == 0;
    if (options.vsync == VsyncMode::Off) SDL_GL_SetSwapInterval(0);
    // The offscreen driver presents nothing, so its swap never waits.
    if (_videoDriver == "offscreen") _vsyncActive = false;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame at its display's rate; waiting in a frame
    // would only stall the page.
    _vsyncActive = true;
    // Makes SwapBuffers and WaitForEvent return without sleeping.
    _browserPaced = true;
#endif
    // With vsync active the pacer skips leftovers of up to a quarter period, about 4.2 ms at 60
    // frames a second.
    _pacer.SetVsyncActive(_vsyncActive);
    _pacer.SetTargetFrameRate(options.targetFrameRate);
    // Fills the cached sizes before the first poll, since otherwise only a size event would set
    // them and pointer conversion depends on them.
    RefreshDrawableSize();
    Log::Info("Platform: {0} window {1}x{2}, OpenGL {3} on {4}", _videoDriver, _drawableSize.x,
              _drawableSize.y, reinterpret_cast<const char*>(glGetString(GL_VERSION)),
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return true;
}

// Releases in the reverse order of Open, each part only if Open got that far.
SdlPlatform::~SdlPlatform() {
    if (_context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window != nullptr) SDL_DestroyWindow(_window);
    if (_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlPlatform::RefreshDrawableSize() {
    SDL_GetWindowSize(_window, &_windowSize.x, &_windowSize.y);
    SDL_GL_GetDrawableSize(_window, &_drawableSize.x, &_drawableSize.y);
    // If either drawable side is not positive, both come from the window, which makes the scale in
    // ToPixels 1.
    if (_drawableSize.x <= 0 || _drawableSize.y <= 0) _drawableSize = _windowSize;
}

// Scales window units to drawable pixels, then flips y, because SDL counts from the top and
// InputEvent from the bottom. With a 540x960 window on a 1080x1920 drawable, (100, 0) becomes
// (200, 1919) and y = 959 becomes 1919 - 1918 = 1.
Vec2 SdlPlatform::ToPixels(int windowX, int windowY) const {
    const float sx = _windowSize.x > 0 ? static_cast<float>(_drawableSize.x) / _windowSize.x : 1.0f;
    const float sy = _windowSize.y > 0 ? static_cast<float>(_drawableSize.y) / _windowSize.y : 1.0f;
    const float px = static_cast<float>(windowX) * sx;
    const float py = static_cast<float>(windowY) * sy;
    return {px, static_cast<float>(_drawableSize.y) - 1.0f - py};
}

Vec2 SdlPlatform::FingerToPixels(float x, float y) const {
    // Fingers report 0..1 across the window, top-left origin.
    const float px = x * static_cast<float>(_drawableSize.x);
    // The middle of a 1080x1920 drawable, (0.5, 0.5), becomes (540, 959) after the flip below.
    const float py = y * static_cast<float>(_drawableSize.y);
    return {px, static_cast<float>(_drawableSize.y) - 1.0f - py};
}

bool SdlPlatform::PollEvents(std::vector<InputEvent>& out) {
    // The table covers one poll only, so a second poll within a frame would lose the keys of the
    // first.
    _wentDown.fill(false);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Nothing here clears the flag again, so later polls return false too. The rest of
                // the queue is still read.
                _quitRequested = true;
                out.push_back(InputEvent::Quit());
                break;
            case SDL_KEYDOWN: {
                if (e.key.repeat != 0) break;
                const Key key = TranslateKey(e.key.keysym.sym);
                if (key == Key::Unknown) break;
                _wentDown[static_cast<size_t>(key)] = true;
                out.push_back(InputEvent::KeyDown(key));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Only the left button acts as the pointer. Mouse events that SDL derives from
                // touch are dropped, because the finger cases already report that press.
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    out.push_back(InputEvent::PointerDown(ToPixels(e.button.x, e.button.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
                    out.push_back(InputEvent::PointerUp(ToPixels(e.button.x, e.button.y)));
                break;
            case SDL_MOUSEWHEEL: {
                // Where the pointer was when the wheel turned.
#if SDL_VERSION_ATLEAST(2, 26, 0)
                const int x = e.wheel.mouseX, y = e.wheel.mouseY;
#else
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
#endif
                // A flipped ("natural") wheel reports negated amounts; multiplying by -1 restores
                // y > 0 as away from the user.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                out.push_back(InputEvent::Wheel(ToPixels(x, y), Vec2{static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)} * flip));
                break;
            }
            case SDL_MOUSEMOTION:
                // Sent with no button held too, so a PointerMove alone does not mean a drag.
                if (e.motion.which != SDL_TOUCH_MOUSEID)
                    out.push_back(InputEvent::PointerMove(ToPixels(e.motion.x, e.motion.y)));
                break;
            // The first finger down is the pointer until it lifts; others are ignored.
            case SDL_FINGERDOWN:
                if (_fingerDown) break;
                _fingerDown = true;
                _finger = static_cast<long long>(e.tfinger.fingerId);
                out.push_back(InputEvent::PointerDown(FingerToPixels(e.tfinger.x, e.tfinger.y)));
                break;
            case SDL_FINGERMOTION:
                if (_fingerDown && static_cast<long long>(e.tfinger.fingerId) == _finger)
                    out.push_back(InputEvent::PointerMove(FingerToPixels(e.tfinger.x, e.tfinger.y)));
                break;
            case SDL_FINGERUP:
                // Another finger's lift does not end the press. Once the tracked finger lifts, a
                // finger still resting sends nothing, because only a new FINGERDOWN starts a
                // pointer.
                if (!_fingerDown || static_cast<long long>(e.tfinger.fingerId) != _finger) break;
                _fingerDown = false;
                out.push_back(InputEvent::PointerUp(FingerToPixels(e.tfinger.x, e.tfinger.y)));
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The sizes are refreshed even when no Resize follows, so pointer events later
                    // in the queue are converted with the new ones.
                    const Vec2Int before = _drawableSize;
                    RefreshDrawableSize();
                    if (!(before == _drawableSize)) out.push_back(InputEvent::Resize(_drawableSize));
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                    // Minimising can also take the focus away, so FocusLost may come twice in a
                    // row; receivers must accept repeats, and likewise for FocusGained.
                    out.push_back(InputEvent::FocusLost());
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) {
                    out.push_back(InputEvent::FocusGained());
                } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                    out.push_back(InputEvent::Exposed());
                }
                break;
            default:
                break;
        }
    }
    return !_quitRequested;
}

bool SdlPlatform::KeyWentDown(Key key) const {
    const int i = static_cast<int>(key);
    // Unknown is 0 and Count is one past the last key, so neither reaches the array.
    if (i <= 0 || i >= static_cast<int>(Key::Count)) return false;
    return _wentDown[static_cast<size_t>(i)];
}

double SdlPlatform::NowSeconds() const {
    // Subtracting as integers before converting keeps the precision that a large raw counter would
    // lose in a double. Open must have set the frequency.
    return static_cast<double>(SDL_GetPerformanceCounter() - _counterStart) / _counterFrequency;
}

void SdlPlatform::SetTargetFrameRate(int framesPerSecond) { _pacer.SetTargetFrameRate(framesPerSecond); }

void SdlPlatform::WaitForEvent(double maxSeconds) {
    // A page's events arrive between its animation frames, never during one:
    // the wait is the browser's until the next frame.
    if (_browserPaced) return;
    // Rounds to whole milliseconds: 0.016 waits 16, 0.0004 becomes 0 and returns at once, and 60
    // is clamped to 10000.
    const int ms = static_cast<int>(std::lround(std::clamp(maxSeconds, 0.0, 10.0) * 1000.0));
    // With a null event pointer SDL leaves the event in its queue, where the next PollEvents finds
    // it.
    if (ms > 0) SDL_WaitEventTimeout(nullptr, ms);
}

void SdlPlatform::SetWindowMode(WindowMode mode) {
    // The new size arrives as a Resize event with the next poll.
    SDL_SetWindowFullscreen(_window, mode == WindowMode::Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlPlatform::SwapBuffers() {
    // Comes before FrameDone, so that time spent waiting for the display counts towards the period
    // and only the remainder is slept.
    SDL_GL_SwapWindow(_window);
    if (_browserPaced) return;
    // Pacing also caps a display faster than the target rate, so it runs
    // with vsync too.
    _pacer.FrameDone();
}

}  // namespace engine
