#pragma once
// What components read of this frame's input: keys that went down. The
// application points it at its platform once; with none set nothing is down.
// A loop that runs game time in fixed steps hands each step its own events
// instead (SetStepEvents), so a key counts in one step, however many a frame
// runs, and a replay's recorded keys count as typed ones.
#include <vector>

#include "engine/platform/InputEvent.h"
#include "engine/platform/Key.h"

namespace engine {

class Platform;

class Input {
public:
    // Also drops the step events: keys come from the platform's poll again.
    static void SetPlatform(Platform* platform);
    // From now on KeyWentDown answers from the KeyDown events of `events`.
    static void SetStepEvents(const std::vector<InputEvent>& events);
    // True when `key` went down during this frame's event poll (repeats excluded).
    static bool KeyWentDown(Key key);

private:
    static Platform* _platform;
};

}  // namespace engine
