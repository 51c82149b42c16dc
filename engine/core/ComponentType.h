#pragma once
// Run-time description of a component type: its name (as scene files spell
// it), a factory, which lifecycle hooks it overrides, and its authored fields.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldValue.h"

namespace engine {

class Component;
class SceneObject;

enum HookBits : uint32_t {
    kHookFrame = 1u << 0,
    kHookPhysicsStep = 1u << 1,
    kHookFirstFrame = 1u << 2,
};

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Int;
    bool isList = false;
    std::string targetType;  // component or asset type name, for messages
    // `root` is the object that reference paths are relative to.
    std::function<FieldValue(const Component&, const SceneObject* root)> get;
    // Returns false with `error` set when the value does not fit the field.
    std::function<bool(Component&, const FieldValue&, SceneObject* root, std::string& error)> set;
};

// A public method without arguments or result, callable by name (button
// click handlers are bound to these in scene files).
struct MethodInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

class ComponentType {
public:
    ComponentType(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> factory,
                  uint32_t hooks)
        : _name(std::move(name)), _type(type), _factory(std::move(factory)), _hooks(hooks) {}

    const std::string& Name() const { return _name; }
    std::type_index Type() const { return _type; }
    uint32_t Hooks() const { return _hooks; }
    std::unique_ptr<Component> Create() const { return _factory(); }

    const std::vector<FieldInfo>& Fields() const { return _fields; }
    const FieldInfo* FindField(std::string_view name) const;
    void AddField(FieldInfo field);
    const std::vector<MethodInfo>& Methods() const { return _methods; }
    const MethodInfo* FindMethod(std::string_view name) const {
        for (const auto& m : _methods)
            if (m.name == name) return &m;
        return nullptr;
    }
    void AddMethod(MethodInfo method) { _methods.push_back(std::move(method)); }
    bool Described() const { return _described; }
    void SetDescribed() { _described = true; }

private:
    std::string _name;
    std::type_index _type;
    std::function<std::unique_ptr<Component>()> _factory;
    uint32_t _hooks;
    std::vector<FieldInfo> _fields;
    std::vector<MethodInfo> _methods;
    bool _described = false;
};

}  // namespace engine
