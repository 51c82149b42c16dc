#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/platform/FramePacer.h"
#include "engine/platform/Platform.h"

struct SDL_Window;

namespace engine {

enum class WindowMode { Windowed, Fullscreen };
enum class WindowVisibility { Shown, Hidden };
enum class VsyncMode { On, Off };

struct SdlPlatformOptions {
    Vec2Int size{540, 960};  // portrait, as on a phone
    std::string title = "Voxel Cannon";
    WindowMode mode = WindowMode::Windowed;
    WindowVisibility visibility = WindowVisibility::Shown;
    VsyncMode vsync = VsyncMode::On;
    int targetFrameRate = 60;  // 0: unpaced
};

// An SDL2 window with an OpenGL 3.3 core context made current on the calling
// thread (entry points through libepoxy). Without a display, and when no
// SDL_VIDEODRIVER was forced, it falls back to SDL's offscreen driver (EGL),
// which renders the same pixels with Mesa's software rasteriser.
class SdlPlatform final : public Platform {
public:
    // Returns nullptr, with the reason logged, when no window or context can be made.
    static std::unique_ptr<SdlPlatform> Create(const SdlPlatformOptions& options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool PollEvents(std::vector<InputEvent>& out) override;
    void SwapBuffers() override;
    Vec2Int ScreenSize() const override { return _drawableSize; }
    bool KeyWentDown(Key key) const override;
    bool QuitRequested() const override { return _quitRequested; }
    double NowSeconds() const override;
    bool HasGraphics() const override { return _context != nullptr; }
    void SetTargetFrameRate(int framesPerSecond) override;
    void WaitForEvent(double maxSeconds) override;

    void SetWindowMode(WindowMode mode);
    // The SDL video driver in use ("x11", "offscreen", ...).
    const std::string& VideoDriver() const { return _videoDriver; }
    bool VsyncActive() const { return _vsyncActive; }

private:
    SdlPlatform();
    bool Open(const SdlPlatformOptions& options);
    void RefreshDrawableSize();
    Vec2 ToPixels(int windowX, int windowY) const;
    Vec2 FingerToPixels(float x, float y) const;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _videoInitialised = false;
    std::string _videoDriver;
    Vec2Int _drawableSize;
    Vec2Int _windowSize;
    bool _fingerDown = false;
    long long _finger = 0;  // the touch that acts as the pointer while _fingerDown
    std::array<bool, static_cast<size_t>(Key::Count)> _wentDown{};
    bool _quitRequested = false;
    bool _vsyncActive = false;
    bool _browserPaced = false;  // the page's animation frames pace the loop
    FramePacer _pacer;
    unsigned long long _counterStart = 0;
    double _counterFrequency = 1.0;
};

}  // namespace engine
