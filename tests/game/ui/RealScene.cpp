/*
 * Assembles the game's engine, stores, input events, a null audio device and optional drawing,
 * then drives them by hand. The constructor prepares everything the scene load relies on, and
 * Start brings the scene in. Time advances through StepFrame, so a caller decides how many frames
 * pass. The destructor undoes the setup, including the process-wide audio and haptics.
 */
#include "RealScene.h"

#include <gtest/gtest.h>

#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioDevice.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderWorld.h"
#include "engine/services/DesktopHaptics.h"
#include "engine/services/Haptics.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiOverlay.h"
#include "game/core/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

using namespace engine;

RealScene::RealScene(Vec2Int screen, RenderDevice* device) : audio(std::make_shared<NullAudioDevice>()), events(screen) {
    Log::SetStderrLevel(LogLevel::Error);
    RegisterStandardLoaders();
    RegisterPhysicsComponents();
    RegisterRenderComponents();
    RegisterAudioComponents();
    RegisterUiComponents();
    RegisterGameComponents();
    ConfigureGamePhysics();
    AudioDevice::SetCurrent(audio.get());
    Haptics::SetCurrent(std::make_unique<DesktopHaptics>());
    stores = std::make_unique<Stores>(data.Path());
    engine.AddModule(*stores);
    engine.AddModule(events);
    // Without a device both pointers stay null, and Draw and Resize skip the rendering part.
    if (device) {
        render = std::make_unique<RenderWorld>(*device);
        render->SetViewport(screen.x, screen.y);
        overlay = std::make_unique<UiOverlay>(*render, uiRenderer);
    }
}

// Order matters: the scene is cleared while its modules still exist, the overlay goes before the
// render world it refers to, and the modules are detached before their members are destroyed. The
// current audio device was set as a raw pointer, so it is unset before its owner goes.
RealScene::~RealScene() {
    Services::Reset();
    engine.Clear();
    overlay.reset();
    render.reset();
    engine.RemoveModule(events);
    engine.RemoveModule(*stores);
    AudioDevice::SetCurrent(nullptr);
    Haptics::SetCurrent(nullptr);
}

bool RealScene::Start() {
    Managers::Instance();
    StepFrame();
    auto op = scenes.LoadScene("Game");
    // Loading spans frames, so it is pumped for at most 200 of them; a stuck load returns false
    // instead of hanging.
    for (int i = 0; i < 200 && !op->IsDone(); ++i) StepFrame();
    if (!op->IsDone() || op->Failed()) return false;
    Game().OnGameSceneLoaded();
    StepFrame();
    return true;
}

void RealScene::StepSeconds(float seconds) {
    const float frame = 1.0f / 60.0f;
    // Adding a half rounds to the nearest frame: 0.1 s is 6 frames, and a quotient of 5.9999 is
    // not cut to 5.
    const int frames = static_cast<int>(seconds / frame + 0.5f);
    for (int i = 0; i < frames; ++i) StepFrame(frame);
}

void RealScene::Resize(Vec2Int screen) {
    events.SetScreenSize(screen);
    if (render) render->SetViewport(screen.x, screen.y);
}

SceneObject* RealScene::Find(const std::string& path) const {
    // Inactive objects too: the screens are found while closed.
    const size_t slash = path.find('/');
    // "Canvas/Defeat" matches the root "Canvas", then looks up "Defeat" below it; a path without a
    // slash names the root itself. If the lookup fails, later roots of the same name are still
    // tried.
    for (const auto& root : engine.Roots())
        if (root->Name() == path.substr(0, slash))
            if (SceneObject* o = slash == std::string::npos ? root.get() : root->Find(path.substr(slash + 1))) return o;
    ADD_FAILURE() << "no object " << path;
    return nullptr;
}

GameManager& RealScene::Game() { return Managers::Game(); }

void RealScene::Draw() {
    if (render) render->DrawFrame();
}

Texture RealScene::Shot() {
    Draw();
    // With no render world there are no pixels, so the expectation below fails too.
    auto pixels = render ? render->Device().ReadPixels() : std::nullopt;
    EXPECT_TRUE(pixels.has_value());
    return pixels ? std::move(*pixels) : Texture();
}
