/*
 * Lifecycle hooks append lines such as "create crate" to one process-wide list, so a test can
 * compare the order of hooks across objects, while physics steps are only counted. The list
 * outlives any single test, so entries stay until a caller clears them.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace test {

inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

class Recorder : public engine::Component {
public:
    static constexpr const char* kTypeName = "Recorder";
    std::string label;
    int frames = 0;
    int steps = 0;

    // Evaluated on each hook, so lines written before the label is set carry the owner's name.
    std::string Tag() const { return label.empty() ? Owner().Name() : label; }
    void OnCreate() override { Journal().push_back("create " + Tag()); }
    void OnActivate() override { Journal().push_back("activate " + Tag()); }
    void OnDeactivate() override { Journal().push_back("deactivate " + Tag()); }
    void OnFirstFrame() override { Journal().push_back("first " + Tag()); }
    void OnFrame() override {
        ++frames;
        Journal().push_back("frame " + Tag());
    }
    void OnPhysicsStep() override { ++steps; }
    void OnDestroyed() override { Journal().push_back("destroyed " + Tag()); }
};

}  // namespace test
