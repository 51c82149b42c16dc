#pragma once
// The stage catalogue: the stages in play order, each naming its target
// template and its ball budget. Lives at resource path "Data/StageData".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Vec3.h"

namespace engine {
class ObjectTemplate;
class JsonAsset;
}  // namespace engine

class StageDatabase : public engine::Asset {
public:
    static constexpr const char* kAssetTypeName = "StageDatabase";

    struct Stage {
        std::string name;
        int id = 0;
        // The target: a template built in code, or else the one at enemyPath
        // (below), read when the stage loads.
        std::shared_ptr<const engine::ObjectTemplate> enemy;
        engine::Vec3 enemyOffset;
        float enemyScale = 1;
        int cannonballCount = 0;
        float rotationSpeed = 0;
        // The catalogue holds no template and the cache keeps none, so only
        // the stage in play takes memory for its target.
        std::string enemyPath;

        // A template built in code, or a file at enemyPath (a file that is
        // there but cannot be read is told when the stage loads).
        bool HasEnemy() const;
        // The target's template; nullptr (logged) when it cannot be read.
        std::shared_ptr<const engine::ObjectTemplate> LoadEnemy() const;
    };

    std::vector<Stage> stages;

    // stages[id mod n], the remainder taking the sign of id. The catalogue
    // must hold at least one stage.
    const Stage& GetStage(int id) const;

    // Reads {"stages": [{"name", "id", "enemy": "Targets/X", "enemyOffset",
    // "enemyScale", "cannonballCount", "rotationSpeed"}, ...]}. A malformed
    // entry is logged with its line and kept in its place as a stage without
    // a target (its name only), so later stages keep their index; nullptr
    // when the document is not a catalogue at all.
    static std::shared_ptr<StageDatabase> FromJson(const engine::JsonAsset& json);
    // Makes "Data/StageData" loadable with Resources::Load<StageDatabase>.
    static void RegisterLoader();
};
