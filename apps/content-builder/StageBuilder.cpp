/*
 * Turns each stage plan into files on disk, then writes one JSON catalogue of the results. Build
 * takes a plan through every step before starting the next: write the model, reload it, voxelise,
 * drop clear cells, save the target. Facts for the catalogue are held in a BuiltStage list,
 * because ids, ball counts and speeds depend on a stage's place after sorting. A failed step
 * returns false before the old catalogue is replaced, though files written for earlier stages
 * remain.
 */
#include "apps/content-builder/StageBuilder.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "apps/content-builder/ObjWriter.h"
#include "apps/content-builder/StageModels.h"
#include "apps/voxel-tools/FastVoxeliser.h"
#include "apps/voxel-tools/SourceModel.h"
#include "apps/voxel-tools/TargetTemplateWriter.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/core/Utils.h"

namespace content {

namespace fs = std::filesystem;

namespace {

// What the catalogue still needs once a stage's voxels are gone. label becomes the "name" entry,
// name is the file stem under Targets/, and extent is the longest side in voxels.
struct BuiltStage {
    std::string label;
    std::string name;
    int voxels = 0;
    int colours = 0;
    int extent = 0;
};

// Colours told apart the way the game tells them (Core::Utils::IsSameColor):
// each is one shot when every voxel of the hit colour breaks.
int ColourGroups(const std::vector<VoxelTools::TargetVoxel>& voxels) {
    // Holds the first colour met of each group; later voxels are compared with those only. An
    // empty list gives 0.
    std::vector<engine::Color> seen;
    for (const auto& v : voxels) {
        bool known = false;
        for (const auto& c : seen) known = known || Core::Utils::IsSameColor(c, v.color);
        if (!known) seen.push_back(v.color);
    }
    return static_cast<int>(seen.size());
}

// %g drops trailing zeros, so 0.84f becomes 0.84 and 20.0f becomes 20.
std::string Number(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", f);
    return buf;
}

}  // namespace

bool StageBuilder::Build(const fs::path& assets, const std::shared_ptr<const engine::ObjectTemplate>& voxel) {
    std::vector<BuiltStage> built;
    for (const StageModel& plan : StageModels::All()) {
        const BlockModel blocks = plan.build();
        const TexturedModel model = blocks.Build();
        if (!ObjWriter::Write(model, assets / "Models")) return false;
        VoxelTools::SourceModel source;
        std::string error;
        // The path has to match the one ObjWriter produced from the same model name just above.
        if (!VoxelTools::SourceModelLoader::Load(assets / "Models" / (model.name + ".obj"), source, error)) {
            engine::Log::Error("Stage '{0}': {1}", plan.label, error);
            return false;
        }
        VoxelTools::FastVoxeliseSettings settings;
        settings.scale = static_cast<float>(plan.scale);
        settings.voxelSize = kVoxelSize;
        settings.colorLevel = kColorLevel;
        settings.threads = 2;
        VoxelTools::FastVoxelModel cells;
        if (!VoxelTools::FastVoxeliser::Voxelise(*source.mesh, *source.texture, settings, cells, error)) {
            engine::Log::Error("Stage '{0}': {1}", plan.label, error);
            return false;
        }
        // As an author would: the cells whose colour rays all missed (painted
        // clear) are the layer just outside the faces; they are deactivated
        // before the last step.
        std::vector<VoxelTools::TargetVoxel> voxels;
        int dimmed = 0;
        for (const auto& c : cells.cells) {
            if (c.color.a <= 0.0f) continue;
            // Partly clear cells are kept; the count only feeds the warning below.
            if (c.color.a < 1.0f) ++dimmed;
            voxels.push_back({c.index, c.color});
        }
        if (dimmed) engine::Log::Warning("Stage '{0}': {1} voxels were only partly sampled", plan.label, dimmed);
        if (!VoxelTools::TargetTemplateWriter::Save(model.name, voxels, voxel, assets / "Targets" / (model.name + ".json")))
            return false;
        BuiltStage s{plan.label, model.name, static_cast<int>(voxels.size()), ColourGroups(voxels), 0};
        // Taken from the block grid, not the voxels: a 14 x 15 x 12 grid at scale 2 gives 30.
        s.extent = std::max({blocks.SizeX(), blocks.SizeY(), blocks.SizeZ()}) * plan.scale;
        std::printf("%-14s %5d voxels, %d colours\n", s.label.c_str(), s.voxels, s.colours);
        built.push_back(s);
    }
    // Smallest first: the stages grow.
    std::stable_sort(built.begin(), built.end(), [](const BuiltStage& a, const BuiltStage& b) { return a.voxels < b.voxels; });

    // Ids come from the sorted position, so a new small stage renumbers every larger one.
    std::string catalogue = "{\n  \"stages\": [\n";
    for (size_t i = 0; i < built.size(); ++i) {
        // For example, 3 colours on the first stage give 3 + 2 + 2 = 7 balls; 6 colours on the
        // tenth give 6 + 3 + 0 = 9.
        const BuiltStage& s = built[i];
        // Ball budget: one ball per colour is a perfect game; half as many
        // again (at least two) for misses, and two more on the first stages
        // while a player learns to aim.
        const int balls = s.colours + std::max(2, (s.colours + 1) / 2) + (i < 3 ? 2 : 0);
        // Brings the longest side of every stage to 4.2: extent 5 gives 0.84, extent 30 gives
        // 0.14. The max keeps the divisor above zero.
        const float scale = 4.2f / static_cast<float>(std::max(1, s.extent));
        // Direction alternates and the size cycles through four steps: 20, -23, 26, -29, then 20
        // again.
        const float speed = (i % 2 ? -1.0f : 1.0f) * (20.0f + static_cast<float>(i % 4) * 3.0f);
        // Labels and names go in unescaped, so they must not contain quotes or backslashes.
        catalogue += "    {\"name\": \"" + s.label + "\", \"id\": " + std::to_string(i + 1) + ", \"enemy\": \"Targets/" +
                     s.name + "\", \"enemyOffset\": [0, 0, 0], \"enemyScale\": " + Number(scale) +
                     ", \"cannonballCount\": " + std::to_string(balls) + ", \"rotationSpeed\": " + Number(speed) + "}" +
                     (i + 1 < built.size() ? ",\n" : "\n");
    }
    catalogue += "  ]\n}\n";
    const fs::path file = assets / "Data" / "StageData.json";
    fs::create_directories(file.parent_path());
    const fs::path temp = fs::path(file).concat(".tmp");
    {
        // The enclosing block closes the stream before the rename, which Windows can refuse while
        // a file is open.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << catalogue;
        if (!out) {
            engine::Log::Error("Cannot write {0}", temp.string());
            return false;
        }
    }
    std::error_code ec;
    // The temporary file sits in the same folder, so the rename replaces the old catalogue without
    // copying across drives.
    fs::rename(temp, file, ec);
    if (ec) {
        engine::Log::Error("Cannot write {0}: {1}", file.string(), ec.message());
        return false;
    }
    std::printf("wrote %s (%zu stages)\n", file.string().c_str(), built.size());
    return true;
}

}  // namespace content
