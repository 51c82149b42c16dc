/*
 * Turns the parsed catalogue document into a list of stages and hands them out by index, wrapping
 * round at the ends. RegisterLoader ties FromJson to the resource system, so it has to run before
 * the catalogue is loaded. Parsing keeps just the path of a target; HasEnemy looks for that file,
 * and LoadEnemy reads the template when asked and drops it from the cache again.
 */
#include "game/data/StageDatabase.h"

#include <cassert>

#include "engine/assets/JsonAsset.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"

// With 3 stages, id 4 gives stage 1, and id -1 leaves the remainder -1, which becomes 2. An empty
// list would make the divisor zero, hence the precondition.
const StageDatabase::Stage& StageDatabase::GetStage(int id) const {
    assert(!stages.empty() && "the stage catalogue holds no stage");
    const int n = static_cast<int>(stages.size());
    int i = id % n;
    if (i < 0) i += n;  // callers pass 0 or more; keep a negative index in range
    return stages[static_cast<size_t>(i)];
}

// Looks for the file without loading the template, so true does not promise that LoadEnemy returns
// one.
bool StageDatabase::Stage::HasEnemy() const {
    return enemy || (!enemyPath.empty() && engine::Resources::FindFile<engine::ObjectTemplate>(enemyPath));
}

std::shared_ptr<const engine::ObjectTemplate> StageDatabase::Stage::LoadEnemy() const {
    // With neither a template nor a path this returns null, and nothing is logged here.
    if (enemy || enemyPath.empty()) return enemy;
    auto loaded = engine::Resources::Load<engine::ObjectTemplate>(enemyPath);
    // From here on the returned pointer keeps the template alive, not the cache.
    engine::Resources::Forget<engine::ObjectTemplate>(enemyPath);
    return loaded;
}

std::shared_ptr<StageDatabase> StageDatabase::FromJson(const engine::JsonAsset& asset) {
    using nlohmann::json;
    const json& doc = asset.Document();
    if (!doc.is_object() || !doc.contains("stages") || !doc["stages"].is_array()) {
        engine::Log::Error("{0}: a stage catalogue is an object with a \"stages\" list", asset.FileName());
        return nullptr;
    }
    auto db = std::make_shared<StageDatabase>();
    const json& list = doc["stages"];
    // Each pass adds exactly one stage, either through bad or at the end, so a stage's index
    // equals its place in the document.
    for (size_t i = 0; i < list.size(); ++i) {
        const json& e = list[i];
        const std::string at = "/stages/" + std::to_string(i);
        // Settled before the checks because bad needs it for the log and the placeholder; reading
        // a name that is not a string would throw.
        const bool named = e.is_object() && e.contains("name") && e["name"].is_string();
        // A malformed entry keeps its place as a stage without a target: the
        // stages after it keep their index, which the stored "Stage" and
        // "MaxStage" count by. The stage list shows it locked.
        auto bad = [&](const char* field, const char* what) {
            engine::Log::Error("{0}: {1}; the stage{2} stays in its place, locked",
                               asset.Where(json::json_pointer(at + (field[0] ? "/" : "") + field)), what,
                               named ? " \"" + e["name"].get<std::string>() + "\"" : std::string());
            Stage placeholder;
            if (named) placeholder.name = e["name"].get<std::string>();
            db->stages.push_back(std::move(placeholder));
        };
        if (!e.is_object()) {
            bad("", "a stage is an object");
            continue;
        }
        Stage s;
        // Every number must fit its field: a cast of one that does not is undefined.
        auto number = [&](const char* field, float& out) {
            // An absent field keeps the default from Stage, such as a scale of 1.
            if (!e.contains(field)) return true;
            if (!e[field].is_number() || !engine::JsonAsset::ReadFloat(e[field], out)) {
                bad(field, "expected a number within the range of a float");
                return false;
            }
            return true;
        };
        auto integer = [&](const char* field, int& out) {
            if (!e.contains(field)) return true;
            if (!engine::JsonAsset::ReadInt(e[field], out)) {
                bad(field, "expected a whole number within the range of a 32-bit integer");
                return false;
            }
            return true;
        };
        if (e.contains("name")) {
            if (!named) {
                bad("name", "expected a string");
                continue;
            }
            s.name = e["name"].get<std::string>();
        }
        // The chain stops at the first failure, so bad runs once; a second placeholder would shift
        // every later stage.
        if (!integer("id", s.id) || !number("enemyScale", s.enemyScale) || !integer("cannonballCount", s.cannonballCount) ||
            !number("rotationSpeed", s.rotationSpeed))
            continue;
        if (e.contains("enemyOffset")) {
            const json& o = e["enemyOffset"];
            // The size is tested before the elements are read, as indexing past the end of a
            // constant array is undefined.
            if (!o.is_array() || o.size() != 3 || !engine::JsonAsset::ReadFloat(o[0], s.enemyOffset.x) ||
                !engine::JsonAsset::ReadFloat(o[1], s.enemyOffset.y) || !engine::JsonAsset::ReadFloat(o[2], s.enemyOffset.z)) {
                bad("enemyOffset", "expected [x, y, z] within the range of a float");
                continue;
            }
        }
        if (e.contains("enemy")) {
            if (!e["enemy"].is_string()) {
                bad("enemy", "expected a template's resource path");
                continue;
            }
            // Read when the stage is played; a stage whose target cannot
            // load stays in the list, and the game flow reports it then.
            s.enemyPath = e["enemy"].get<std::string>();
        }
        db->stages.push_back(std::move(s));
    }
    return db;
}

void StageDatabase::RegisterLoader() {
    engine::Resources::RegisterLoader<StageDatabase>({".json"}, [](const engine::Resources::Source& s) {
        auto json = engine::JsonAsset::ReadFile(s.file, s.displayName);
        return json ? FromJson(*json) : nullptr;
    });
}
