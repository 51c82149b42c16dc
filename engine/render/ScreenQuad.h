#pragma once
#include "engine/core/Color.h"
#include "engine/core/Vec2.h"
#include "engine/render/Texture.h"

namespace engine {

enum class QuadShape {
    Rectangle,
    RoundedRectangle,  // corner radius, outline and shadow computed per pixel
};

// A rectangle in screen pixels (origin bottom-left), drawn after the 3D scene
// in submission order with alpha blending. Texture may be null (plain colour);
// the pointer must stay valid until the frame ends.
struct ScreenQuad {
    Vec2 min;             // bottom-left corner
    Vec2 max;             // top-right corner
    Vec2 uvMin{0, 0};     // texture coordinates at `min`
    Vec2 uvMax{1, 1};     // texture coordinates at `max`
    Color color = Color::White();
    const Texture* texture = nullptr;

    QuadShape shape = QuadShape::Rectangle;
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;  // inside the rectangle's edge
    Color outlineColor = Color::Black();
    float shadowSoftness = 0.0f;  // blur radius in pixels; 0 with a clear colour: no shadow
    Vec2 shadowOffset{0, 0};
    Color shadowColor = Color::Clear();

    // Pixels outside this rectangle are not drawn (for scrolling lists).
    // It is a rectangle of the screen, also when the quad is turned.
    Vec2 clipMin{-1e9f, -1e9f};
    Vec2 clipMax{1e9f, 1e9f};

    // The quad above is turned onto the screen: a point p of it lands at
    // R p + turnShift, where R turns the x axis to turnAxis (cos, sin).
    // The identity leaves it axis-aligned.
    Vec2 turnAxis{1, 0};
    Vec2 turnShift{0, 0};
};

}  // namespace engine
