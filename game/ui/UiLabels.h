#pragma once
// Small helpers shared by the game's screens: finding a label and writing a
// number to it as a plain integer.
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

namespace UiLabels {

// The label on `object`, or none (logged with `owner` naming who asked).
engine::Ref<engine::Text> TextOn(engine::SceneObject* object, const char* owner);
// Writes `text` to the label when it still exists.
void Write(const engine::Ref<engine::Text>& label, const std::string& text);
void WriteNumber(const engine::Ref<engine::Text>& label, int value);

}  // namespace UiLabels
