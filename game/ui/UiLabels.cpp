/*
 * Finds labels, logging an error on failure, and lets later writes to a missing label pass
 * silently, so callers need no checks of their own.
 */
#include "game/ui/UiLabels.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace UiLabels {

engine::Ref<engine::Text> TextOn(engine::SceneObject* object, const char* owner) {
    engine::Text* text = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!text) engine::Log::Error("{0}: no text label on \"{1}\"", owner, object ? object->Name() : std::string("(none)"));
    // A null here becomes an empty reference, which Write skips.
    return text;
}

void Write(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

void WriteNumber(const engine::Ref<engine::Text>& label, int value) { Write(label, std::to_string(value)); }

}  // namespace UiLabels
