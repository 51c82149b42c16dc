#pragma once
// Every component type the process knows, by name and by C++ type. A type
// is known from its first use in code; scene files can name it only once it
// has been registered with its fields (ComponentTypeBuilder.h).
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/core/ComponentType.h"

namespace engine {

class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    ComponentType& GetOrCreate(const std::string& name, std::type_index type,
                               std::function<std::unique_ptr<Component>()> factory, uint32_t hooks);
    const ComponentType* FindByName(std::string_view name) const;
    const ComponentType* FindByType(std::type_index type) const;
    // Makes a type findable by name in scene files.
    void Publish(ComponentType& type);

private:
    std::unordered_map<std::type_index, std::unique_ptr<ComponentType>> _byType;
    std::map<std::string, ComponentType*, std::less<>> _byName;
};

}  // namespace engine
