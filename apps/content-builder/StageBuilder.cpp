#include "apps/content-builder/StageBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "apps/content-builder/ColourDifference.h"
#include "apps/content-builder/ObjWriter.h"
#include "apps/content-builder/StageFraming.h"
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

struct BuiltStage {
    std::string label;
    std::string name;
    int voxels = 0;
    int colours = 0;
    bool special = false;
    float scale = 1;
    int spare = -1;
    float spin = 0;
};

// Colours told apart the way the game tells them (Core::Utils::IsSameColor):
// each is one shot when every voxel of the hit colour breaks.
std::vector<engine::Color> ColourGroups(const std::vector<VoxelTools::TargetVoxel>& voxels) {
    std::vector<engine::Color> seen;
    for (const auto& v : voxels) {
        bool known = false;
        for (const auto& c : seen) known = known || Core::Utils::IsSameColor(c, v.color);
        if (!known) seen.push_back(v.color);
    }
    return seen;
}

// The voxels' places in the target, as the template writer lays them out.
std::vector<engine::Vec3> Offsets(const std::vector<VoxelTools::TargetVoxel>& voxels) {
    engine::Vec3Int lo = voxels.front().index, hi = voxels.front().index;
    for (const auto& v : voxels) {
        lo = {std::min(lo.x, v.index.x), std::min(lo.y, v.index.y), std::min(lo.z, v.index.z)};
        hi = {std::max(hi.x, v.index.x), std::max(hi.y, v.index.y), std::max(hi.z, v.index.z)};
    }
    const engine::Vec3 middle{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f};
    std::vector<engine::Vec3> out;
    out.reserve(voxels.size());
    for (const auto& v : voxels)
        out.push_back(engine::Vec3{float(v.index.x), float(v.index.y), float(v.index.z)} - middle);
    return out;
}

// The difficulty ramp (docs/difficulty.md): one ball per colour is a
// perfect game, and the spin quickens along the catalogue, faster still on a
// showpiece. The spare balls on top and the spin come from each stage's tuned
// values; a stage without them gets a rule of thumb that shrinks the spare
// balls and quickens the spin along the list.
struct Ramp {
    int balls = 0;
    float spin = 0;
};

Ramp RampAt(int index, int count, int colours, bool special, int spareBalls, float tunedSpin) {
    const float t = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0f;
    float spare = static_cast<float>(colours) * (1.2f - 0.8f * t);
    if (special) spare *= 0.7f;
    int extra = std::max(2, static_cast<int>(std::lround(spare)));
    if (index < 5) extra += 2;  // while a player learns to aim
    if (spareBalls >= 0) extra = spareBalls;  // tuned by hand from the report
    float spin = 12.0f + 18.0f * t;
    if (special) spin *= 1.4f;
    if (tunedSpin > 0) spin = tunedSpin;  // tuned by hand from the report
    Ramp r;
    r.balls = colours + extra;
    r.spin = std::round((index % 2 ? -spin : spin) * 10.0f) / 10.0f;
    return r;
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
            if (c.color.a < 1.0f) ++dimmed;
            voxels.push_back({c.index, c.color});
        }
        if (dimmed) engine::Log::Warning("Stage '{0}': {1} voxels were only partly sampled", plan.label, dimmed);
        if (voxels.empty()) {
            engine::Log::Error("Stage '{0}': the model gave no voxels", plan.label);
            return false;
        }
        // A player must tell every two colours of a target apart at a glance.
        const std::vector<engine::Color> colours = ColourGroups(voxels);
        std::string why;
        if (!ColourDifference::ClearlyApart(colours, why)) {
            engine::Log::Error("Stage '{0}' is refused: {1}", plan.label, why);
            return false;
        }
        // The first view: front to the camera, then leaning towards it.
        const engine::Quat turn = engine::Quat::AngleAxis(-plan.tilt, engine::Vec3::Right()) *
                                  engine::Quat::AngleAxis(plan.yaw, engine::Vec3::Up());
        const std::vector<engine::Vec3> offsets = Offsets(voxels);
        const float scale = StageFraming::Fit(offsets, turn, StageFraming::View{}, plan.special ? 1.15f : 1.0f);
        const StageFraming::Size size = StageFraming::Measure(offsets, turn, scale, StageFraming::View{});
        if (size.voxelPixels < StageFraming::kMinVoxelPixels) {
            engine::Log::Error("Stage '{0}' is refused: its voxels would show {1:.1f} px across at 540x960, under {2:g}",
                               plan.label, size.voxelPixels, StageFraming::kMinVoxelPixels);
            return false;
        }
        if (!VoxelTools::TargetTemplateWriter::Save(model.name, voxels, voxel, assets / "Targets" / (model.name + ".json"),
                                                    turn))
            return false;
        BuiltStage s{plan.label, model.name, static_cast<int>(voxels.size()), static_cast<int>(colours.size()),
                     plan.special, scale, plan.spare, plan.spin};
        std::printf("%-14s %5d voxels, %2d colours, width %2.0f %%, height %2.0f %%, turning %2.0f %%, voxel %4.1f px\n",
                    s.label.c_str(), s.voxels, s.colours, size.width * 100, size.height * 100, size.widestTurning * 100,
                    size.voxelPixels);
        built.push_back(s);
    }

    std::string catalogue = "{\n  \"stages\": [\n";
    for (size_t i = 0; i < built.size(); ++i) {
        const BuiltStage& s = built[i];
        const Ramp ramp = RampAt(static_cast<int>(i), static_cast<int>(built.size()), s.colours, s.special, s.spare,
                                 s.spin);
        const int balls = ramp.balls;
        const float scale = s.scale;
        const float speed = ramp.spin;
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
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << catalogue;
        if (!out) {
            engine::Log::Error("Cannot write {0}", temp.string());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, file, ec);
    if (ec) {
        engine::Log::Error("Cannot write {0}: {1}", file.string(), ec.message());
        return false;
    }
    std::printf("wrote %s (%zu stages)\n", file.string().c_str(), built.size());
    return true;
}

}  // namespace content
