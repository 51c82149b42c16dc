#pragma once
#include "engine/core/Vec2.h"
#include "engine/platform/Key.h"
#include "engine/platform/Vec2Int.h"

namespace engine {

enum class InputEventType {
    PointerDown,
    PointerMove,
    PointerUp,
    Wheel,
    KeyDown,
    Resize,
    Quit,
    // The window lost input focus or was minimised / came back: the game
    // pauses its time and saves, then resumes.
    FocusLost,
    FocusGained,
    // What the window showed was lost (it was covered): draw it again.
    Exposed,
};

// One input event. Mouse and touch arrive as the same single pointer.
// `position` is in drawable pixels from the bottom-left corner of the window,
// so it can be compared with render and UI coordinates without conversion.
struct InputEvent {
    InputEventType type = InputEventType::PointerMove;
    Vec2 position;        // pointer events
    Key key = Key::Unknown;  // KeyDown
    Vec2Int size;         // Resize: the new drawable size
    Vec2 wheel;           // Wheel: notches turned, y > 0 away from the user (scrolls up)

    static InputEvent PointerDown(Vec2 p) { return {InputEventType::PointerDown, p, Key::Unknown, {}, {}}; }
    static InputEvent PointerMove(Vec2 p) { return {InputEventType::PointerMove, p, Key::Unknown, {}, {}}; }
    static InputEvent PointerUp(Vec2 p) { return {InputEventType::PointerUp, p, Key::Unknown, {}, {}}; }
    // `p` is where the pointer is while the wheel turns.
    static InputEvent Wheel(Vec2 p, Vec2 notches) { return {InputEventType::Wheel, p, Key::Unknown, {}, notches}; }
    static InputEvent KeyDown(Key k) { return {InputEventType::KeyDown, {}, k, {}, {}}; }
    static InputEvent Resize(Vec2Int s) { return {InputEventType::Resize, {}, Key::Unknown, s, {}}; }
    static InputEvent Quit() { return {InputEventType::Quit, {}, Key::Unknown, {}, {}}; }
    static InputEvent FocusLost() { return {InputEventType::FocusLost, {}, Key::Unknown, {}, {}}; }
    static InputEvent FocusGained() { return {InputEventType::FocusGained, {}, Key::Unknown, {}, {}}; }
    static InputEvent Exposed() { return {InputEventType::Exposed, {}, Key::Unknown, {}, {}}; }
};

}  // namespace engine
