#pragma once
// Works on a finished voxel model in an authoring scene, one key each:
// Return repaints it from its voxel data, C recolours `from` to `to` and
// repaints, A counts the distinct colours, S gives the debris pieces
// convex mesh colliders.
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class Enemy;

class ObjectEditor final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ObjectEditor";
    static void DescribeFields(engine::ComponentTypeBuilder<ObjectEditor>& t);

    engine::Ref<Enemy> enemyObject;
    engine::Color from;
    engine::Color to;

    void InitModel();
    void UpdateColor();
    void ChangeColor(const engine::Color& from, const engine::Color& to);
    // The number of distinct voxel colours, all four channels compared exactly.
    int CountColors() const;
    void AddPieceColliders();

    void OnFirstFrame() override;
    void OnFrame() override;
};
