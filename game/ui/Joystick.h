#pragma once
// The aiming control: a drag on its rectangle aims, a trajectory preview of
// at most five points follows the finger, and the release fires. The aim
// depends only on where the pointer is on the screen, not on how far it moved.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "engine/platform/Vec2Int.h"
#include "engine/ui/DragHandler.h"

namespace engine {
class LineRenderer;
class Texture;
template <typename T>
class ComponentTypeBuilder;
}  // namespace engine

class Joystick final : public engine::Component, public engine::DragHandler {
public:
    static constexpr const char* kTypeName = "Joystick";
    static void DescribeFields(engine::ComponentTypeBuilder<Joystick>& t);

    static constexpr int kPreviewPoints = 5;
    static constexpr float kPreviewStep = 0.2f;      // seconds between samples
    static constexpr float kPreviewReach = 10.0f;    // the first sample beyond this ends the line

    // First point of every preview: the loaded ball, taken on the first frame.
    engine::Vec3 startingPosition;
    engine::Ref<engine::LineRenderer> _lineRenderer;
    // The white cores drawn over the coloured dots (child "Cores"), if any.
    engine::Ref<engine::LineRenderer> _coreRenderer;
    // The authored dots, for a ball without a colour-aid mark.
    std::shared_ptr<engine::Texture> _plainDots;
    bool _plainDotsKept = false;

    // The fire vector for a pointer position normalised to -1..1 on both axes.
    static engine::Vec3 GetDirection(engine::Vec2 input);
    // Pixels from the bottom-left corner to -1..1 on each axis; false (and
    // nothing written) when the screen has no area, as a minimised window.
    static bool Normalise(engine::Vec2 pixels, engine::Vec2Int screen, engine::Vec2& out);
    void DrawAim(const engine::Vec3& direction);

    void OnFirstFrame() override;
    // A drag cut short by the control being hidden (a stage ending) leaves no
    // line to show when the control comes back.
    void OnDeactivate() override;
    void OnBeginDrag(const engine::PointerData& pointer) override;
    void OnDrag(const engine::PointerData& pointer) override;
    void OnEndDrag(const engine::PointerData& pointer) override;
    bool BeginsOnFirstMove() const override { return true; }

    // The fire vector at `pixels` on the current screen; false when it has no area.
    bool FireVector(engine::Vec2 pixels, engine::Vec3& out) const;

private:
    void ShowLine(bool show);
    void TracePreview(engine::LineRenderer& line, const engine::Vec3& direction);
};
