#pragma once
// A loaded scene as its handlers see it: the engine's scene number and the
// name it was loaded by. A handle, not an owner: the objects belong to the engine.
#include <string>

namespace engine {

struct Scene {
    static constexpr int kNone = -1000;

    int id = kNone;
    std::string name;

    bool IsValid() const { return id != kNone; }
    bool operator==(const Scene&) const = default;
};

}  // namespace engine
