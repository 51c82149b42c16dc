#pragma once
// Names one sound started on an audio device. Ids are unique across every
// device of the process, so a handle given out by one device never stops or
// reports a sound of another.
#include <cstdint>

namespace engine {

struct VoiceHandle {
    uint64_t id = 0;
    constexpr bool IsNone() const { return id == 0; }
    constexpr bool operator==(const VoiceHandle&) const = default;
};

}  // namespace engine
