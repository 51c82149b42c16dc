#pragma once
// The one instance of a component the game keeps for its whole run (the
// root of the managers, the ad manager, the loading screen): the one
// remembered while it lives, else the first in the loaded scenes that is
// not being destroyed (a scene file may bring it), else the one `make`
// builds (which may give none). Whichever it is, it is remembered.
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

enum class FindInactive { No, Yes };

template <typename T, typename Make>
T* FindOrCreate(Ref<T>& remembered, Make&& make, FindInactive inactive = FindInactive::No) {
    if (T* t = remembered.Get()) return t;
    T* single = nullptr;
    for (T* c : Engine::Get().FindComponents<T>(inactive == FindInactive::No))
        if (!c->IsDestroyPending() && !c->Owner().IsDestroyPending()) {
            single = c;
            break;
        }
    if (!single) single = make();
    remembered = single;
    return single;
}

}  // namespace engine
