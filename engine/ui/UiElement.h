#pragma once
#include "engine/core/Color.h"
#include "engine/ui/UiPlacement.h"
#include "engine/ui/UiRect.h"

namespace engine {

class SceneObject;
class Graphic;

// One graphic of a canvas as laid out for this moment, in draw order.
// Valid until the hierarchy changes; the walk is redone for every use.
struct UiElement {
    SceneObject* object = nullptr;
    Graphic* graphic = nullptr;
    UiPlacement placement;
    UiRect rect;
    UiRect clip = UiRect::Unbounded();
    float alpha = 1.0f;            // the canvas groups' opacity
    bool blocksRaycasts = true;    // no group above turns the pointer away
    Color tint = Color::White();   // the state colour of a button on the object
};

}  // namespace engine
