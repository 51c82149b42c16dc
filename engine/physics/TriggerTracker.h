#pragma once
// Finds the trigger contacts that began in a step and delivers them. A pair
// of colliders begins touching when a contact point between them reaches
// zero distance, and stays touching while Bullet keeps a contact point for
// them (a little beyond touching), so a trigger resting at the edge of
// another collider does not begin again and again.
#include <vector>

#include "engine/core/Object.h"

class btCollisionDispatcher;

namespace engine {

class Collider;
class SceneObject;

class TriggerTracker {
public:
    // Reads the contacts of the step just simulated.
    void Collect(btCollisionDispatcher& dispatcher);
    // OnTriggerBegin on both sides of every pair that began, in a stable
    // order; a pair whose collider has left or is being destroyed is skipped.
    void Deliver();
    void Clear();

private:
    struct Pair {
        ObjectId a, b;
        bool operator==(const Pair&) const = default;
        bool operator<(const Pair& o) const;
    };
    struct Observed {
        Pair pair;
        float distance;
    };
    static bool Alive(const Collider* c);
    void Notify(Collider& self, Collider& other);
    void NotifyObject(SceneObject& object, Collider& self, Collider& other);

    std::vector<Pair> _touching;  // sorted
    std::vector<Observed> _observed;
    std::vector<Pair> _began;
    std::vector<Pair> _next;
    std::vector<ObjectId> _components;
};

}  // namespace engine
