#pragma once
// One cube of a target: its colour, its grid cell, and its break-up.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3Int.h"
#include "game/core/Defines.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class Enemy;

class Voxel final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Voxel";
    static void DescribeFields(engine::ComponentTypeBuilder<Voxel>& t);

    engine::Color color;
    engine::Vec3Int index;
    bool isAssigned = false;
    int sectionIndex = -1;
    engine::Ref<Enemy> _parent;

    // The cannonball accepted its contact with this voxel.
    void OnHit(DestroyType destroyType);
    // Releases the debris pieces and removes the voxel.
    void DestroyUsingChildObject();

    void OnFirstFrame() override;
};
