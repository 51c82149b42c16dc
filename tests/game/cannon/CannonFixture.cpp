/*
 * Sets up a cannon scene that tests drive frame by frame. The constructor registers the component
 * types, creates the cannon and hands it to the shared game manager; the destructor takes the
 * cannon and the event module back out. Load puts a ball in place through the cannon, while Drag
 * feeds pointer events meant for the control that AddJoystick builds, so AddJoystick has to come
 * before the first Drag.
 */
#include "CannonFixture.h"

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponents.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"
#include "game/ui/Joystick.h"

using namespace engine;

CannonFixture::CannonFixture() {
    RegisterStandardLoaders();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
    engine.AddModule(events);
    SceneObject& o = engine.CreateObject("Cannon");
    o.SetPosition(kCannonPosition);
    cannon = &o.AddComponent<Cannon>();
    cannon->barrelOffset = kBarrelOffset;
    cannon->cannonballOriginal = Resources::Load<ObjectTemplate>("Templates/Cannonball");
    GameManager& game = Managers::Game();
    game.Cannon = cannon;
}

CannonFixture::~CannonFixture() {
    Managers::Game().Cannon.Reset();
    // The module is a member of this class while the engine belongs to a base, so events is
    // destroyed first and must leave the engine before that.
    engine.RemoveModule(events);
}

SceneObject* CannonFixture::Ball() const { return cannon->_cannonball.Get(); }

Cannonball* CannonFixture::BallComponent() const {
    SceneObject* ball = Ball();
    return ball ? ball->GetComponent<Cannonball>() : nullptr;
}

Cannonball& CannonFixture::Load(const Color& color) {
    cannon->Reload(color);
    StepFrame();
    Cannonball* ball = BallComponent();
    EXPECT_NE(ball, nullptr);
    return *ball;
}

Joystick& CannonFixture::AddJoystick() {
    if (joystick) return *joystick;
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<RectTransform>().Stretch();
    SceneObject& o = engine.CreateObject("Joystick", &canvas);
    auto& rect = o.AddComponent<RectTransform>();
    // Everything below the top bar.
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 0};
    // With the anchors stretched over the parent, the height is 1920 - 160 = 1760, and the pivot
    // at the bottom keeps the gap at the top.
    rect.sizeDelta = {0, -160};
    rect.anchoredPosition = {0, 0};
    o.AddComponent<Image>().color = Color(1, 1, 1, 0);
    line = &o.AddComponent<LineRenderer>();
    joystick = &o.AddComponent<Joystick>();
    StepFrame();
    return *joystick;
}

void CannonFixture::Drag(Vec2 from, Vec2 to, bool release) {
    events.Feed(InputEvent::PointerDown(from));
    StepFrame();
    events.Feed(InputEvent::PointerMove((from + to) * 0.5f));
    StepFrame();
    events.Feed(InputEvent::PointerMove(to));
    StepFrame();
    if (!release) return;
    events.Feed(InputEvent::PointerUp(to));
    StepFrame();
}

Vec2 CannonFixture::PixelAimingAt(const Vec3& target) const {
    const Vec3 start = kCannonPosition + kBarrelOffset;
    // Speed along z is constant and so fixes the flight time; the rest solves the parabola for the
    // launch velocity and undoes the pointer mapping. A target at {0, 13.245, 5} gives t = 1, v.y
    // = 16.5 and ny = 0, the screen's centre. The target must lie beyond z = -7.75, where t would
    // be zero.
    const float t = (target.z - start.z) / 12.75f;
    const float g = -9.81f;
    const Vec3 v{(target.x - start.x) / t, (target.y - start.y - 0.5f * g * t * t) / t, 12.75f};
    const float nx = v.x / 7.5f;
    const float ny = (v.y / 15.0f - 1.1f) * 0.6f;
    const Vec2Int screen = Canvas::ScreenSize();
    return {(nx + 1.0f) * 0.5f * float(screen.x), (ny + 1.0f) * 0.5f * float(screen.y)};
}
