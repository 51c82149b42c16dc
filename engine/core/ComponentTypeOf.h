#pragma once
// The ComponentType of a C++ component class. Every component class declares
//   static constexpr const char* kTypeName = "Voxel";
// Which per-frame hooks it overrides is read off the class itself, so the
// frame loop only visits components that have something to do.
#include <memory>
#include <type_traits>
#include <typeindex>

#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"

namespace engine {

template <typename T>
constexpr uint32_t HookMaskOf() {
    uint32_t mask = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kHookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) mask |= kHookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnFirstFrame), void (Component::*)()>) mask |= kHookFirstFrame;
    return mask;
}

template <typename T>
ComponentType& ComponentTypeOf() {
    static_assert(std::is_base_of_v<Component, T>);
    static ComponentType& type = ComponentRegistry::Global().GetOrCreate(
        T::kTypeName, std::type_index(typeid(T)), [] { return std::unique_ptr<Component>(new T()); },
        HookMaskOf<T>());
    return type;
}

}  // namespace engine
