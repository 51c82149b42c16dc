/*
 * Answers key queries from one of two sources: the platform's latest poll, or a table rebuilt from
 * each step's events once SetStepEvents has been called. SetPlatform switches back to the poll.
 */
#include "engine/platform/Input.h"

#include <array>

#include "engine/platform/Platform.h"

namespace engine {

namespace {
bool g_fromSteps = false;
std::array<bool, static_cast<size_t>(Key::Count)> g_stepKeys{};
}  // namespace

Platform* Input::_platform = nullptr;

void Input::SetPlatform(Platform* platform) {
    _platform = platform;
    g_fromSteps = false;
    g_stepKeys.fill(false);
}

void Input::SetStepEvents(const std::vector<InputEvent>& events) {
    g_fromSteps = true;
    // Cleared first, so that a key from the previous step does not count again in this one.
    g_stepKeys.fill(false);
    for (const InputEvent& e : events)
        if (e.type == InputEventType::KeyDown && e.key > Key::Unknown && e.key < Key::Count)
            g_stepKeys[static_cast<size_t>(e.key)] = true;
}

bool Input::KeyWentDown(Key key) {
    if (key <= Key::Unknown || key >= Key::Count) return false;
    if (g_fromSteps) return g_stepKeys[static_cast<size_t>(key)];
    return _platform != nullptr && _platform->KeyWentDown(key);
}

}  // namespace engine
