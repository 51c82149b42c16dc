#pragma once
// A label: UTF-8 text in a TrueType font, aligned inside its rectangle,
// wrapped to its width when asked, with an optional outline. Glyphs are
// rasterised at the pixel size they are drawn at (font size in canvas units
// times the canvas scale) and placed on whole pixels, so labels stay crisp
// at any window size. Characters the font lacks come from the fallback
// fonts; those no font has show as hollow boxes.
// Labels do not catch the pointer unless raycastTarget is set.
#include <memory>
#include <string>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Text : public Graphic {
public:
    static constexpr const char* kTypeName = "Text";
    static void DescribeFields(ComponentTypeBuilder<Text>& t);

    Text();

    std::string text;
    std::shared_ptr<Font> font;  // resource path in files; null: Font::Default()
    float fontSize = 40.0f;      // canvas units (an em)
    HorizontalAlign horizontalAlignment = HorizontalAlign::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = true;
    float lineSpacing = 1.0f;
    float outlineWidth = 0.0f;  // canvas units; 0: no outline
    Color outlineColor = Color::Black();
    // A label whose value grows (money, score, level) shrinks its type until
    // the line fits its rectangle, rather than running over what is beside it.
    bool shrinkToFit = false;

    // The font actually used.
    std::shared_ptr<Font> EffectiveFont() const;
    // The text laid out at `pixelSize` for a rectangle `widthPixels` wide.
    TextLayoutResult Layout(int pixelSize, float widthPixels) const;
    // The pixel size the label is drawn at in a rectangle of `rect` pixels at
    // `scale` pixels per canvas unit: the font size, or less when it shrinks to fit.
    int DrawnPixelSize(float scale, const UiRect& rect) const;
    // Size of the unwrapped text in canvas units, at the current canvas scale.
    Vec2 PreferredSize() const;

    void Draw(const UiDrawContext& context) const override;
};

}  // namespace engine
