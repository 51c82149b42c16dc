#pragma once
// A coloured rectangle, optionally textured by a sprite and optionally a
// rounded panel with an outline and a soft drop shadow. A filled image shows
// only the part given by fillAmount, growing from its fill origin: the
// loading bar. The sprite's colour is multiplied by `color`.
#include <memory>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };
// Where the filled part starts: the left (Horizontal) or bottom (Vertical)
// edge, or the opposite one.
enum class FillOrigin { Start, End };
enum class ImageShape { Rectangle, RoundedRectangle };

class Image : public Graphic {
public:
    static constexpr const char* kTypeName = "Image";
    static void DescribeFields(ComponentTypeBuilder<Image>& t);

    std::shared_ptr<Texture> sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Start;
    float fillAmount = 1.0f;
    // Fits the sprite inside the rectangle, centred, at its own aspect.
    bool preserveAspect = false;

    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.0f;  // canvas units
    float outlineWidth = 0.0f;  // canvas units, inside the edge
    Color outlineColor = Color::Black();
    Color shadowColor = Color::Clear();  // no shadow while clear
    Vec2 shadowOffset{0, -6};            // canvas units
    float shadowSoftness = 12.0f;        // blur radius, canvas units

    // Makes this a rounded panel in one call.
    void SetRounded(float radius, float outline = 0.0f, Color outlineColour = Color::Black()) {
        shape = ImageShape::RoundedRectangle;
        cornerRadius = radius;
        outlineWidth = outline;
        outlineColor = outlineColour;
    }

    // The rectangle and texture coordinates actually drawn inside `rect`
    // (after preserveAspect and fill); false when nothing shows.
    bool DrawnRect(const UiRect& rect, UiRect& drawn, Vec2& uvMin, Vec2& uvMax) const;

    void Draw(const UiDrawContext& context) const override;
};

}  // namespace engine
