// content-models: writes the project's procedural target models as OBJ + MTL +
// PNG, and optionally pictures of their voxelised forms for a quick look.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/content-builder/ObjWriter.h"
#include "apps/content-builder/ProceduralModel.h"
#include "apps/content-builder/ToolCommandLine.h"
#include "apps/content-builder/Voxeliser.h"
#include "engine/core/Log.h"

namespace {

// Front (from -z) and side (from +x) views of the voxels side by side, each
// voxel a square, darker with depth so the shape reads.
content::Image VoxelPicture(const content::VoxelModel& voxels, int pixelsPerCell) {
    // The picture is built in two passes. The first goes through the cells and keeps, for each
    // square of both views, the cell nearest the viewer; the second draws the squares that were
    // hit.
    const content::GridIndex size = voxels.size;
    const int gap = 1;
    // The width is the front view, one empty column and the side view. A grid of 16 x 16 x 10
    // cells at 12 pixels each gives (16 + 1 + 10) * 12 = 324 by 192 pixels.
    content::Image image((size.x + gap + size.z) * pixelsPerCell, size.y * pixelsPerCell, engine::Color(0.15f, 0.15f, 0.2f));
    const auto draw = [&](int column, int row, engine::Color c, float depth) {
        // Brightness falls from 1 at depth 0 to one half at depth 1, so far voxels stay visible.
        const float shade = 1.0f - 0.5f * depth;
        c = {c.r * shade, c.g * shade, c.b * shade, 1.0f};
        for (int dy = 0; dy < pixelsPerCell; ++dy)
            for (int dx = 0; dx < pixelsPerCell; ++dx)
                image.SetPixel(column * pixelsPerCell + dx, (size.y - 1 - row) * pixelsPerCell + dy, c);
    };
    // size.z and -1 lie just outside the valid indices and mean that no voxel was seen. Any real
    // cell beats them: the front view keeps the smallest z, the side view the largest x.
    std::vector<int> front(static_cast<std::size_t>(size.x) * size.y, size.z), side(static_cast<std::size_t>(size.z) * size.y, -1);
    std::vector<engine::Color> frontColour(front.size()), sideColour(side.size());
    for (const content::VoxelCell& cell : voxels.cells) {
        const std::size_t f = static_cast<std::size_t>(cell.index.y) * size.x + cell.index.x;
        if (cell.index.z < front[f]) {
            front[f] = cell.index.z;
            frontColour[f] = cell.color;
        }
        const std::size_t s = static_cast<std::size_t>(cell.index.y) * size.z + cell.index.z;
        if (cell.index.x > side[s]) {
            side[s] = cell.index.x;
            sideColour[s] = cell.color;
        }
    }
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            const std::size_t f = static_cast<std::size_t>(y) * size.x + x;
            if (front[f] < size.z) draw(x, y, frontColour[f], static_cast<float>(front[f]) / size.z);
        }
        for (int z = 0; z < size.z; ++z) {
            const std::size_t s = static_cast<std::size_t>(y) * size.z + z;
            // The side view looks from +x, so the largest x is nearest. With 16 cells, x = 15
            // gives depth 0 and x = 0 gives 0.9375.
            if (side[s] >= 0) draw(size.x + gap + z, y, sideColour[s], 1.0f - static_cast<float>(side[s] + 1) / size.x);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    content::ToolCommandLine args;
    std::string problem;
    const std::filesystem::path fallback = std::filesystem::path(VC_SOURCE_ASSETS_DIR) / "Models";
    int resolution = 16;
    bool parsed = args.Parse(argc, argv, {"--preview", "--resolution"}, problem);
    // The value is parsed only when the command line itself was good, so an earlier problem text
    // is not overwritten. A bad number then takes the same usage path as any other bad argument;
    // without the option the 16 stands.
    if (parsed && args.values.count("--resolution") &&
        !content::ToolCommandLine::ParseInt(args.values["--resolution"], 1, 256, resolution)) {
        problem = "--resolution wants a whole number from 1 to 256, not " + args.values["--resolution"];
        parsed = false;
    }
    if (!parsed || args.help) {
        fmt::print(parsed ? stdout : stderr,
                   "{0}usage: content-models [MODELS_DIR] [--preview DIR] [--resolution N]\n"
                   "Writes each procedural model as NAME.obj, NAME.mtl and NAME.png into MODELS_DIR\n"
                   "(default: {1}). --preview also writes NAME-voxels.png pictures of the\n"
                   "voxelised models (N cells along the longest side, 1 to 256, default 16) into DIR.\n",
                   parsed ? "" : "content-models: " + problem + "\n", fallback.string());
        return parsed ? 0 : 2;
    }
    const std::filesystem::path out = args.folder.empty() ? fallback : args.folder;
    // An empty path means that no pictures were asked for.
    const std::filesystem::path preview = args.values.count("--preview") ? args.values["--preview"] : "";
    if (!content::ToolCommandLine::PrepareFolder(out, "content-models")) return 1;
    // Both folders are prepared before the first model is written, so an unusable preview folder
    // ends the run with no model written.
    if (!preview.empty() && !content::ToolCommandLine::PrepareFolder(preview, "content-models")) return 1;
    bool ok = true;
    // A model that cannot be written is skipped together with its picture, and the rest still go
    // ahead; the exit code becomes 1.
    for (const content::TexturedModel& model : content::ProceduralModel::All()) {
        if (!content::ObjWriter::Write(model, out)) {
            ok = false;
            continue;
        }
        engine::Log::Info("content-models: wrote {0} ({1} triangles) into {2}", model.name, model.mesh.TriangleCount(),
                          out.string());
        if (preview.empty()) continue;
        content::VoxeliseOptions options;
        options.resolution = resolution;
        options.fill = content::VoxelFill::Shell;
        const content::VoxelModel voxels = content::Voxeliser::Voxelise(model.mesh, model.texture, options);
        const std::filesystem::path picture = preview / (model.name + "-voxels.png");
        // The picture grows with the resolution: a model 256 cells wide and deep gives (256 + 1 +
        // 256) * 12 = 6156 pixels across.
        if (!content::ObjWriter::WritePng(VoxelPicture(voxels, 12), picture)) ok = false;
        engine::Log::Info("content-models: {0}: {1} shell voxels, {2} colours -> {3}", model.name, voxels.cells.size(),
                          voxels.palette.size(), picture.string());
    }
    return ok ? 0 : 1;
}
