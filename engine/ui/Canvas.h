#pragma once
// The root of a screen-space UI tree. Its rectangle is the whole window,
// measured in canvas units: the window's pixels divided by the scale factor,
// so a layout authored for the reference resolution fits any window.
// Everything below it with a RectTransform is laid out inside it and drawn
// over the 3D scene; canvases with a higher sort order are drawn later (on
// top), equal ones in hierarchy order. A canvas inside another canvas is an
// ordinary part of the outer one.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Vec2.h"
#include "engine/platform/Vec2Int.h"
#include "engine/ui/UiPlacement.h"

namespace engine {

enum class CanvasScaleMode {
    ScaleWithScreenSize,  // from the reference resolution
    ConstantPixelSize,    // scaleFactor pixels per unit
    // The largest scale at which the whole reference rectangle still fits:
    // the canvas is never narrower nor shorter than the reference, so a
    // layout authored for it fits a tall phone, a tablet or a column alike.
    Expand,
};

class Canvas : public Component {
public:
    static constexpr const char* kTypeName = "Canvas";
    static void DescribeFields(ComponentTypeBuilder<Canvas>& t);

    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1080, 1920};
    // 0 scales with the width, 1 with the height, between blends the two
    // logarithmically (a window twice as wide and half as tall keeps scale 1 at 0.5).
    float matchWidthOrHeight = 0.5f;
    float scaleFactor = 1.0f;  // ConstantPixelSize only
    int sortOrder = 0;
    // The widest the canvas gets, as width over height; 0: the whole window.
    // A wider window (a portrait layout in landscape) keeps a centred column
    // that wide, and the column's height sets the scale.
    float maxAspect = 0;

    // The one rule for every screen of the game and of the services drawn in
    // its window: the 1080 x 1920 portrait column, expanded to the window,
    // centred with a letterbox in a wider window.
    static constexpr float kColumnAspect = 1080.0f / 1920.0f;
    void UsePortraitColumn() {
        scaleMode = CanvasScaleMode::Expand;
        referenceResolution = {1080, 1920};
        maxAspect = kColumnAspect;
    }

    // Pixels per canvas unit for the current screen size.
    float ScaleFactor() const;
    // The canvas's own rectangle in canvas units: the window from (0, 0), or
    // the centred column when the window is wider than maxAspect.
    UiPlacement RootPlacement() const;
    // The outermost enabled canvas above `object` (itself included), if any.
    static Canvas* RootOf(const SceneObject& object);
    // Active, enabled canvases that are not inside another one, in draw order.
    static std::vector<Canvas*> DrawOrder();

    // The window's drawable size in pixels, shared by every canvas. The UI
    // event module and the renderer keep it up to date; tests set it.
    // Never less than 1 x 1, so layouts never divide by zero.
    static Vec2Int ScreenSize();
    static void SetScreenSize(Vec2Int size);
    // The size as last set, which is 0 x 0 while the window is minimised:
    // what code that maps pointer positions must check before dividing.
    static Vec2Int WindowSize();

    void OnActivate() override;
    void OnDeactivate() override;
    ~Canvas() override;

private:
    // The pixels the canvas covers: the window, or its centred column.
    Vec2 AreaSize() const;
    void Unlist();
    bool _listed = false;
};

}  // namespace engine
