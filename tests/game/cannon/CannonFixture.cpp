/*
 * Sets up a cannon in the engine world inherited from the target fixture and drives it the way a
 * player would. The constructor hooks pointer events into the engine and publishes the cannon to
 * the game manager; the destructor undoes both. Balls are looked up through the cannon at each
 * call, while the joystick and its line are built once on request. Input is queued first and takes
 * effect when a frame is stepped.
 */
#include "CannonFixture.h"

#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/audio/AudioComponents.h"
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
    RegisterAudioComponents();
    RegisterUiComponents();
    engine.AddModule(events);
    auto cannonTemplate = Resources::Load<ObjectTemplate>("Templates/Cannon");
    EXPECT_TRUE(cannonTemplate);
    // EXPECT_TRUE records a failure without stopping, so a bare object stands in and the pointers
    // set below stay usable.
    SceneObject& o = cannonTemplate ? cannonTemplate->Instantiate() : engine.CreateObject("Cannon");
    o.SetPosition(kCannonPosition);
    cannon = o.GetComponent<Cannon>();
    if (!cannon) cannon = &o.AddComponent<Cannon>();
    GameManager& game = Managers::Game();
    game.Cannon = cannon;
}

CannonFixture::~CannonFixture() {
    Managers::Game().Cannon.Reset();
    // The event module is a member here and dies before the base class, so it must leave the
    // engine first.
    engine.RemoveModule(events);
}

SceneObject* CannonFixture::Ball() const { return cannon->_cannonball.Get(); }

Cannonball* CannonFixture::BallComponent() const {
    SceneObject* ball = Ball();
    return ball ? ball->GetComponent<Cannonball>() : nullptr;
}

Cannonball& CannonFixture::Load(const Color& color) {
    cannon->Reload(color);
    // The ball takes its destroy type from the game manager on its first frame, not on reload.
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
    auto aimTemplate = Resources::Load<ObjectTemplate>("Templates/Joystick");
    EXPECT_TRUE(aimTemplate);
    SceneObject& o = aimTemplate ? aimTemplate->Instantiate(&canvas) : engine.CreateObject("Joystick", &canvas);
    line = o.GetComponent<LineRenderer>();
    joystick = o.GetComponent<Joystick>();
    if (!joystick) joystick = &o.AddComponent<Joystick>();
    StepFrame();
    return *joystick;
}

void CannonFixture::Drag(Vec2 from, Vec2 to, bool release) {
    events.Feed(InputEvent::PointerDown(from));
    StepFrame();
    // From (270, 200) to (270, 300) this passes (270, 250).
    events.Feed(InputEvent::PointerMove((from + to) * 0.5f));
    StepFrame();
    events.Feed(InputEvent::PointerMove(to));
    StepFrame();
    // Without release the pointer stays down after three frames, leaving the aim in progress.
    if (!release) return;
    events.Feed(InputEvent::PointerUp(to));
    StepFrame();
}

Vec3 CannonFixture::Barrel() const { return kCannonPosition + cannon->barrelOffset; }
