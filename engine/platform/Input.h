#pragma once
// What components read of this frame's input: keys that went down. The
// application points it at its platform once; with none set nothing is down.
#include "engine/platform/Key.h"

namespace engine {

class Platform;

class Input {
public:
    static void SetPlatform(Platform* platform);
    // True when `key` went down during this frame's event poll (repeats excluded).
    static bool KeyWentDown(Key key);

private:
    static Platform* _platform;
};

}  // namespace engine
