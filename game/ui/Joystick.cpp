/*
 * Turns a pointer position into a launch vector and uses it twice: during a drag to draw the
 * preview, on release to fire. Both paths go through FireVector, so a shot takes the vector the
 * preview would show at the same position. DrawAim has TracePreview sample the flight into the
 * main line, then copies the points to the cores. The tracer also sets the line's colour and
 * texture, so it must run before the cores are updated.
 */
#include "game/ui/Joystick.h"

#include <algorithm>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Physics.h"
#include "engine/assets/Resources.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Texture.h"
#include "game/enemy/ColorSymbols.h"
#include "engine/ui/Canvas.h"
#include "game/cannon/Cannon.h"
#include "game/cannon/Cannonball.h"
#include "game/core/GameManager.h"
#include "game/core/Managers.h"

void Joystick::DescribeFields(engine::ComponentTypeBuilder<Joystick>& t) {
    t.Field("startingPosition", &Joystick::startingPosition);
}

// The centre (0, 0) gives {0, 16.5, 12.75} and the top right corner (1, 1) gives {7.5, 41.5,
// 12.75}. Depth is constant, so a higher aim makes a steeper and faster shot, not just a turned
// one.
engine::Vec3 Joystick::GetDirection(engine::Vec2 input) {
    return {input.x * 0.5f * 15.0f, (input.y / 0.6f + 1.1f) * 15.0f, 12.75f};
}

bool Joystick::Normalise(engine::Vec2 pixels, engine::Vec2Int screen, engine::Vec2& out) {
    if (screen.x <= 0 || screen.y <= 0) return false;
    // Single precision, in this order: the preview and the tests expect these exact values.
    const float w = static_cast<float>(screen.x);
    const float h = static_cast<float>(screen.y);
    // On a screen 1080 wide, pixel 270 gives 0.25 * 2 - 1 = -0.5.
    out = {pixels.x / w * 2.0f - 1.0f, pixels.y / h * 2.0f - 1.0f};
    return true;
}

bool Joystick::FireVector(engine::Vec2 pixels, engine::Vec3& out) const {
    const engine::Vec2Int window = engine::Canvas::WindowSize();
    if (window.x <= 0 || window.y <= 0) return false;
    // Across the play column, not the window: in a landscape window the
    // column's edges aim as far as a phone's edges, and no further.
    engine::Vec2 n;
    if (!Normalise(pixels, window, n)) return false;
    if (const engine::Canvas* canvas = engine::Canvas::RootOf(Owner()); canvas && canvas->maxAspect > 0) {
        const engine::UiRect column = canvas->RootPlacement().ScreenRect();
        // Only x is remapped; y keeps the window's height. With a column 600 wide starting at 660
        // in a window of 1920, pixel 810 gives -0.5 and pixel 100 is clamped to -1. A column as
        // wide as the window keeps the value from Normalise.
        if (column.Width() > 0 && column.Width() < static_cast<float>(window.x))
            n.x = std::clamp((pixels.x - column.min.x) / column.Width() * 2.0f - 1.0f, -1.0f, 1.0f);
    }
    out = GetDirection(n);
    return true;
}

void Joystick::ShowLine(bool show) {
    if (engine::LineRenderer* line = _lineRenderer.Get()) line->SetEnabled(show);
    if (engine::LineRenderer* cores = _coreRenderer.Get()) cores->SetEnabled(show);
}

void Joystick::OnFirstFrame() {
    _lineRenderer = Owner().GetComponent<engine::LineRenderer>();
    if (engine::SceneObject* cores = Owner().Find("Cores")) _coreRenderer = cores->GetComponent<engine::LineRenderer>();
    ShowLine(false);
    // Replaces any value set through the described field, and is not read again for later shots.
    startingPosition = Managers::Game().GetCannonballPosition();
}

void Joystick::OnDeactivate() { ShowLine(false); }

void Joystick::OnBeginDrag(const engine::PointerData&) {
    GameManager& game = Managers::Game();
    // The first drag also starts the stage; the status test keeps later drags from starting it
    // again.
    if (game.CurrentGameStatus == GameStatus::BeforeStart) game.GameStart();
}

void Joystick::OnDrag(const engine::PointerData& pointer) {
    engine::Vec3 direction;
    // A screen without area (a minimised window) has no aim to show.
    if (!FireVector(pointer.position, direction)) return;
    ShowLine(true);
    DrawAim(direction);
}

void Joystick::OnEndDrag(const engine::PointerData& pointer) {
    // Hidden before the area check, so a release that cannot fire still clears the line.
    ShowLine(false);
    engine::Vec3 direction;
    if (!FireVector(pointer.position, direction)) return;
    Managers::Game().Fire(direction);
}

void Joystick::DrawAim(const engine::Vec3& direction) {
    engine::LineRenderer* line = _lineRenderer.Get();
    if (!line) return;
    TracePreview(*line, direction);
    if (engine::LineRenderer* cores = _coreRenderer.Get()) {
        // Copied after the trace, which may have cut the line short, so both renderers end at the
        // same point.
        cores->SetPositions(line->Positions());
        // A colour-aid symbol on the dots is their core: nothing drawn over it.
        cores->SetEnabled(line->Enabled() && line->texture == _plainDots);
    }
}

void Joystick::TracePreview(engine::LineRenderer& lineRef, const engine::Vec3& direction) {
    engine::LineRenderer* line = &lineRef;
    line->textureMode = engine::LineTextureMode::Tile;
    // Restores the full count, since the previous trace may have shortened the line and the loop
    // below runs to this count.
    line->SetPositionCount(kPreviewPoints);
    // The line takes the loaded ball's colour; a rainbow ball or none leaves it white.
    engine::Color color = engine::Color::White();
    int mark = 0;
    if (const Cannon* cannon = Managers::Game().Cannon.Get())
        if (const engine::SceneObject* ball = cannon->_cannonball.Get())
            if (const auto* cannonball = ball->GetComponent<Cannonball>(); cannonball && !cannonball->isRainbow) {
                color = cannonball->_color;
                mark = cannonball->_mark;
            }
    // Only the hue follows the ball; the line keeps its own alpha.
    line->color = {color.r, color.g, color.b, line->color.a};
    // With the colour aid, the dots carry the ball's symbol.
    if (!_plainDotsKept) {
        // Kept on the first trace, before a marked texture can replace it. The separate flag lets
        // a line authored without a texture count as kept too.
        _plainDots = line->texture;
        _plainDotsKept = true;
    }
    // Starts from the plain dots, so they also serve when the marked texture fails to load.
    std::shared_ptr<engine::Texture> dots = _plainDots;
    if (mark > 0)
        if (auto marked = engine::Resources::Load<engine::Texture>(std::string("Textures/Marks/dots_") +
                                                                   ColorSymbols::Name(mark)))
            dots = std::move(marked);
    if (line->texture != dots) line->texture = std::move(dots);

    engine::Vec3 prev = startingPosition;
    // Samples fall at 0, 0.2, 0.4, 0.6 and 0.8 seconds. The first is the start itself, a segment
    // of zero length, so no ray is cast for it.
    for (int i = 0; i < line->PositionCount(); ++i) {
        const float t = static_cast<float>(i) * kPreviewStep;
        const engine::Vec3 g = engine::Physics::Gravity();
        // Constant-acceleration motion: start + v * t + g * t * t / 2. At 0.2 seconds gravity is
        // weighted by 0.02.
        const engine::Vec3 p = startingPosition + direction * t + g * (0.5f * t * t);
        const engine::Vec3 segment = p - prev;
        const float length = segment.Magnitude();
        engine::RaycastHit hit;
        // The ray covers just the stretch since the last sample, so an obstacle between two
        // samples is still found. A hit at i = 2 leaves three points, the last on the surface.
        if (length > 0.0f && engine::Physics::Raycast(prev, segment, hit, length)) {
            line->SetPositionCount(i + 1);
            line->SetPosition(i, hit.point);
            return;
        }
        // Measured straight from the start, not along the arc. The sample that crosses the limit
        // is kept, so the line may end somewhat beyond it.
        if ((p - startingPosition).Magnitude() > kPreviewReach) {
            line->SetPositionCount(i + 1);
            line->SetPosition(i, p);
            return;
        }
        line->SetPosition(i, p);
        prev = p;
    }
}
