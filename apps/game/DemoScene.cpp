/*
 * Makes the whole demo scene in one pass, parents before children, and ends by handing the
 * director the four components it drives: the holder, the bar's fill, the stage label and the
 * sparks. After that the scene runs itself: the director swaps targets and updates the label and
 * bar, while the button and world clicks call into it. Two local helpers place and letter the HUD.
 */
#include "apps/game/DemoScene.h"

#include "apps/game/DemoDirector.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Managers.h"
#include "game/enemy/EnemyBase.h"

using namespace engine;

namespace {

// The pivot is the middle, so position is where the rectangle's centre lies from its anchor. Size
// is added to the span between the anchors: with equal anchors it is the plain size, and with
// anchors 0 to 1 it is the difference from the parent, so zero fills the parent.
SceneObject& UiObject(const char* name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    SceneObject& o = Engine::Get().CreateObject(name, &parent);
    auto& rect = o.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = {0.5f, 0.5f};
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return o;
}

// The outline grows with the letters so that all labels look alike: size 50 gets a width of 3.
Text& Label(SceneObject& o, const char* text, float size, Color color) {
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.fontSize = size;
    t.color = color;
    t.outlineWidth = size * 0.06f;
    t.outlineColor = Color(0.12f, 0.10f, 0.22f, 0.85f);
    return t;
}

}  // namespace

DemoDirector& DemoScene::Build() {
    Engine& engine = Engine::Get();
    // Called for its effect alone, before any object of the scene is made.
    Managers::Instance();

    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.SetLocalPosition({0, 3.0f, -11.0f});
    cameraObject.SetLocalRotation(Quat::Euler(9, 0, 0));
    auto& camera = cameraObject.AddComponent<Camera>();
    camera.fieldOfView = 52;
    camera.backgroundBottom = Color(0.99f, 0.84f, 0.70f);
    camera.backgroundTop = Color(0.40f, 0.66f, 0.95f);

    SceneObject& lightObject = engine.CreateObject("Directional Light");
    lightObject.SetLocalRotation(Quat::Euler(48, -35, 0));
    lightObject.AddComponent<Light>();

    SceneObject& holderObject = engine.CreateObject("EnemyBase");
    // About 11 units from the camera, well within the 100 units that ClickAt's ray reaches.
    holderObject.SetLocalPosition({0, 2.4f, 0});
    holderObject.AddComponent<AudioSource>().volume = 0.6f;  // hit and break sounds overlap
    auto& holder = holderObject.AddComponent<EnemyBase>();

    // The preview arc a shot would follow, from the barrel up into the target.
    SceneObject& arc = engine.CreateObject("Trajectory");
    auto& line = arc.AddComponent<LineRenderer>();
    line.width = 0.12f;
    line.color = Color(1, 1, 1, 0.9f);
    std::vector<Vec3> points;
    for (int i = 0; i < 5; ++i) {
        // Five points of a throw under gravity, for t from 0 to 0.55 seconds. The first is (-1.2,
        // -1.6, -6.5); the last is about (-0.1, 1.87, -1), just in front of the holder and below
        // its centre. The float divisor matters: whole-number division would give 0 for the first
        // four points.
        const float t = i / 4.0f * 0.55f;
        points.push_back({-1.2f + 2.0f * t, -1.6f + 9.0f * t - 0.5f * 9.81f * t * t, -6.5f + 10.0f * t});
    }
    line.SetPositions(points);

    SceneObject& sparksObject = engine.CreateObject("Sparks");
    auto& sparks = sparksObject.AddComponent<ParticleSystem>();
    // Silent by itself: no loop, no start on activation and no steady rate. Particles come only
    // from the bursts ClickAt asks for, which also set the start colours.
    sparks.looping = false;
    sparks.playOnActivate = false;
    sparks.emissionRate = 0;
    sparks.shape = ParticleShapeKind::Sphere;
    sparks.startLifetimeMin = 0.35f;
    sparks.startLifetimeMax = 0.7f;
    sparks.startSpeedMin = 2.5f;
    sparks.startSpeedMax = 6.0f;
    sparks.startSizeMin = 0.08f;
    sparks.startSizeMax = 0.18f;
    sparks.gravityModifier = 0.6f;
    sparks.drag = 1.5f;
    sparks.endSizeFactor = 0.2f;
    sparks.fadeOutFraction = 0.4f;
    sparks.renderMode = ParticleRenderMode::Cube;
    sparks.spinSpeedMin = -360;
    sparks.spinSpeedMax = 360;

    SceneObject& canvasObject = engine.CreateObject("Canvas");
    // Portrait first: a landscape window keeps the phone layout in a centred column.
    canvasObject.AddComponent<Canvas>().UsePortraitColumn();
    canvasObject.AddComponent<RectTransform>().Stretch();

    SceneObject& title = UiObject("Title", canvasObject, {0.5f, 1}, {0.5f, 1}, {0, -150}, {1000, 140});
    Label(title, "Voxel Cannon", 104, Color(1, 0.97f, 0.88f));
    // Centred 260 below the top edge and 80 high, it begins at 220, exactly where the title ends
    // (150 plus half of 140). The text stays empty until NextStage writes it.
    SceneObject& stage = UiObject("Stage", canvasObject, {0.5f, 1}, {0.5f, 1}, {0, -260}, {1000, 80});
    Text& stageLabel = Label(stage, "", 52, Color(1, 1, 1));

    SceneObject& panel = UiObject("Panel", canvasObject, {0.5f, 0}, {0.5f, 0}, {0, 250}, {940, 300});
    auto& panelImage = panel.AddComponent<Image>();
    panelImage.color = Color(0.16f, 0.14f, 0.30f, 0.82f);
    panelImage.SetRounded(42, 5, Color(1, 1, 1, 0.85f));
    panelImage.shadowColor = Color(0, 0, 0, 0.35f);
    // The panel, track and fill are no pointer targets, so they do not claim a press for the UI.
    // The button's image keeps the default, since the button needs its presses.
    panelImage.raycastTarget = false;

    SceneObject& hint = UiObject("Hint", panel, {0.5f, 1}, {0.5f, 1}, {0, -55}, {880, 70});
    Label(hint, "Tap a voxel to break its colour", 46, Color(1, 1, 1));

    SceneObject& track = UiObject("BarTrack", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {-120, -20}, {560, 56});
    auto& trackImage = track.AddComponent<Image>();
    trackImage.color = Color(0.05f, 0.05f, 0.12f, 0.7f);
    trackImage.SetRounded(28, 0, Color::Clear());
    trackImage.raycastTarget = false;
    // Stretched over the track and 12 smaller each way: 548 by 44 inside 560 by 56, which leaves a
    // rim of 6 all round.
    SceneObject& fill = UiObject("BarFill", track, {0, 0}, {1, 1}, {0, 0}, {-12, -12});
    auto& fillImage = fill.AddComponent<Image>();
    fillImage.color = Color(1.0f, 0.62f, 0.16f);
    // The filled type lets OnFrame shorten the bar through fillAmount alone, without touching the
    // rectangle.
    fillImage.type = ImageType::Filled;
    fillImage.fillMethod = FillMethod::Horizontal;
    fillImage.fillAmount = 1.0f;
    fillImage.raycastTarget = false;

    // Its left edge is at 300 - 125 = 175 from the panel's middle and the track's right edge at
    // -120 + 280 = 160, so 15 lies between them. Widening either one uses up that gap.
    SceneObject& next = UiObject("NextButton", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {300, -20}, {250, 110});
    auto& nextImage = next.AddComponent<Image>();
    nextImage.color = Color(0.30f, 0.78f, 0.42f);
    nextImage.SetRounded(34, 4, Color(1, 1, 1, 0.9f));
    nextImage.shadowColor = Color(0, 0, 0, 0.3f);
    auto& nextButton = next.AddComponent<Button>();
    SceneObject& nextText = UiObject("Label", next, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    Label(nextText, "Next", 50, Color(1, 1, 1));

    SceneObject& directorObject = engine.CreateObject("Demo");
    auto& director = directorObject.AddComponent<DemoDirector>();
    // These must be set before the first engine step: OnFirstFrame calls NextStage, which does
    // nothing without a holder.
    director.holder = holder;
    director.remainingBar = fillImage;
    director.stageLabel = stageLabel;
    director.sparks = sparks;
    // The handler keeps a Ref and looks it up at each click, so a click after the director is gone
    // does nothing.
    Ref<DemoDirector> ref(director);
    nextButton.AddClickHandler([ref] {
        if (DemoDirector* d = ref.Get()) d->NextStage();
    });
    return director;
}
