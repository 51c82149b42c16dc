/*
 * Forwards key queries to one shared, unowned platform pointer, which must outlive its use here or
 * be reset to null.
 */
#include "engine/platform/Input.h"

#include "engine/platform/Platform.h"

namespace engine {

Platform* Input::_platform = nullptr;

void Input::SetPlatform(Platform* platform) { _platform = platform; }

bool Input::KeyWentDown(Key key) { return _platform != nullptr && _platform->KeyWentDown(key); }

}  // namespace engine
