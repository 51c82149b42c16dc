/*
 * Keeps one heap-allocated description per C++ component type, and a second index by name that
 * holds plain pointers into the first. GetOrCreate fills the type index; Publish adds a type to
 * the name index, so FindByName misses a type that has merely been created. The name pointers rely
 * on entries staying in the type index.
 */
#include "engine/core/ComponentRegistry.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vec2";
        case FieldKind::Vec3: return "vec3";
        case FieldKind::Vec3Int: return "vec3int";
        case FieldKind::Quat: return "quat";
        case FieldKind::Color: return "color";
        case FieldKind::ObjectRef: return "object reference";
        case FieldKind::ComponentRef: return "component reference";
        case FieldKind::Asset: return "asset";
        case FieldKind::Enum: return "enum";
    }
    return "?";
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const auto& f : _fields)
        if (f.name == name) return &f;
    return nullptr;
}

// A field declared again under the same name replaces the old one and keeps its position.
void ComponentType::AddField(FieldInfo field) {
    for (auto& f : _fields)
        if (f.name == field.name) {
            f = std::move(field);
            return;
        }
    _fields.push_back(std::move(field));
}

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// The first call for a type settles its name, factory and hooks; later calls return that entry and
// ignore their other arguments.
ComponentType& ComponentRegistry::GetOrCreate(const std::string& name, std::type_index type,
                                              std::function<std::unique_ptr<Component>()> factory,
                                              uint32_t hooks) {
    auto it = _byType.find(type);
    if (it != _byType.end()) return *it->second;
    auto t = std::make_unique<ComponentType>(name, type, std::move(factory), hooks);
    // Taken before the move empties t; the object itself stays put on the heap.
    ComponentType& ref = *t;
    _byType.emplace(type, std::move(t));
    return ref;
}

const ComponentType* ComponentRegistry::FindByName(std::string_view name) const {
    auto it = _byName.find(name);
    return it == _byName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
    auto it = _byType.find(type);
    return it == _byType.end() ? nullptr : it->second.get();
}

// On a name clash the first type keeps the name; publishing the same type twice changes nothing.
void ComponentRegistry::Publish(ComponentType& type) {
    auto [it, inserted] = _byName.emplace(type.Name(), &type);
    if (!inserted && it->second != &type)
        Log::Error("Two component types share the name \"{0}\"", type.Name());
}

}  // namespace engine
