#pragma once
// Hit resolution on a target root: picks the victims of a hit, scores,
// asks for sound and vibration, and breaks the victims in waves of equal
// grid distance from the hit voxel, one wave every 0.03 s.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"
#include "engine/core/Vec3Int.h"
#include "game/core/Defines.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class EnemyData;
class Voxel;

class Enemy final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Enemy";
    static void DescribeFields(engine::ComponentTypeBuilder<Enemy>& t);

    static constexpr float kWaveInterval = 0.03f;

    engine::Ref<EnemyData> data;
    float scale = 0;
    bool isDestroying = false;

    void OnHit(const engine::Vec3Int& hit, DestroyType type);
    void DestroyVoxels(std::vector<engine::Ref<Voxel>> victims, const engine::Vec3Int& origin);
    engine::FrameTask DestroyVoxelsSequentially(std::vector<std::vector<engine::Ref<Voxel>>> groups);
    void DestroyVoxelsImmediately(std::vector<engine::Ref<Voxel>>& victims);

    void OnFirstFrame() override;
};
