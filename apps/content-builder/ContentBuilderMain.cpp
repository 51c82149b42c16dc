// The content builder: writes what assets/ needs from the project's own
// sources. Run with the assets folder to write into (default: the source
// tree's). Sounds and models have their own generators; this one writes the
// meshes, materials, the voxel template, the stage targets and the catalogue.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "apps/content-builder/CannonContent.h"
#include "apps/content-builder/ContentFiles.h"
#include "apps/content-builder/CubeFracture.h"
#include "apps/content-builder/ObjWriter.h"
#include "apps/content-builder/ProceduralModel.h"
#include "apps/content-builder/ToolCommandLine.h"
#include "apps/content-builder/StageBuilder.h"
#include "apps/content-builder/UiIcons.h"
#include "apps/content-builder/MarkSprites.h"
#include "apps/content-builder/UiSounds.h"
#include "apps/content-builder/UiSprites.h"
#include "apps/content-builder/Voxeliser.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/assets/TemplateWriter.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/RegisterPhysicsComponents.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponents.h"
#include "game/core/GameComponents.h"
#include "game/enemy/CubePiece.h"
#include "game/enemy/Enemy.h"
#include "game/enemy/EnemyData.h"
#include "game/enemy/Voxel.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

using content::ContentFiles;
// References bound to the two static functions, so the code below can call them by their bare
// names while there is still a single definition of each.
constexpr auto& WriteText = ContentFiles::WriteText;
constexpr auto& With = ContentFiles::With;

// Fragment meshes as OBJ files: positions relative to the fragment centre.
bool WriteFragments(const fs::path& assets, const std::vector<content::CubeFragment>& fragments) {
    // Writes one file per fragment and stops at the first that fails, leaving the earlier ones on
    // disk. The file name comes from the fragment's own name, which VoxelTemplate uses again for
    // its mesh paths, so both must be given the same list.
    for (const auto& f : fragments) {
        content::TexturedModel m;
        m.name = f.name;
        m.mesh = f.mesh;
        std::string obj = content::ObjWriter::EncodeObj(m);
        // No material library: the game's material colours the piece.
        std::string plain;
        // Splits the text at newlines and copies the lines worth keeping. A last line without a
        // newline ends at the text's size instead, and start then moves past the size, which ends
        // the loop. "a\nb" gives the lines "a" and "b", both written back with a newline.
        for (size_t start = 0; start < obj.size();) {
            size_t end = obj.find('\n', start);
            if (end == std::string::npos) end = obj.size();
            const std::string line = obj.substr(start, end - start);
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a prefix test; the same word further along a line does not drop it.
            if (line.rfind("mtllib", 0) != 0 && line.rfind("usemtl", 0) != 0) plain += line + "\n";
            start = end + 1;
        }
        if (!WriteText(assets / "Meshes" / (f.name + ".obj"), plain)) return false;
    }
    return true;
}

// Builds the tree for one voxel: a root with the whole cube's mesh and box, and one child per
// fragment for the debris. It writes nothing itself; main saves the result, and the mesh paths
// carry no file extension.
std::shared_ptr<ObjectTemplate> VoxelTemplate(const std::vector<content::CubeFragment>& fragments) {
    const ComponentType& renderer = RegisterComponent<MeshRenderer>();
    const ComponentType& box = RegisterComponent<BoxCollider>();
    TemplateNode voxel;
    voxel.name = "Voxel";
    voxel.layer = Layers::NameToLayer("Enemy");
    voxel.components.push_back(With(renderer, {{"mesh", FieldValue(AssetPath{"Meshes/Cube"})},
                                               {"material", FieldValue(AssetPath{"Materials/Voxel"})}}));
    // No fields are named here, so the box keeps the collider's own defaults, unlike the pieces
    // below, whose boxes are measured from their meshes.
    voxel.components.push_back(With(box, {}));
    voxel.components.push_back(With(RegisterComponent<Voxel>(), {}));
    for (const auto& f : fragments) {
        TemplateNode piece;
        piece.name = f.name;
        piece.layer = Layers::NameToLayer("Debris");
        // The mesh positions are relative to this same centre, so placing the child here puts the
        // fragment back where it was cut from and the pieces together fill the cube.
        piece.position = f.centre;
        // The bounds start inside out, so the first vertex replaces both corners and later ones
        // can only widen them.
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const Vec3& p : f.mesh.positions) {
            lo = Min(lo, p);
            hi = Max(hi, p);
        }
        // The piece's origin is its centroid, which need not be the middle of its bounds, so the
        // box needs an offset of its own. Bounds from -0.2 to 0.3 along x give a size of 0.5 and a
        // centre of 0.05.
        Vec3 centre = (lo + hi) * 0.5f;
        piece.components.push_back(With(renderer, {{"mesh", FieldValue(AssetPath{"Meshes/" + f.name})},
                                                   {"material", FieldValue(AssetPath{"Materials/Voxel"})}}));
        piece.components.push_back(With(box, {{"size", FieldValue(hi - lo)}, {"center", FieldValue(centre)}}));
        piece.components.push_back(With(RegisterComponent<CubePiece>(), {}));
        voxel.children.push_back(piece);
    }
    return std::make_shared<ObjectTemplate>(voxel);
}

// Builds a target as a holder with one child per filled cell. A child refers to the shared voxel
// template and stores just its layer, place, colour and grid index, so the mesh, box and debris
// are not repeated for thousands of cells. The voxel pointer is dereferenced here and must not be
// null.
std::shared_ptr<ObjectTemplate> TargetTemplate(const std::string& name, const content::VoxelModel& model,
                                               const std::shared_ptr<const ObjectTemplate>& voxel) {
    const ComponentType& voxelType = RegisterComponent<Voxel>();
    TemplateNode target;
    target.name = name;
    target.components.push_back(With(RegisterComponent<Enemy>(), {}));
    target.components.push_back(With(RegisterComponent<EnemyData>(), {{"voxelSize", FieldValue(Vec3{1, 1, 1})}}));
    // Centred on the holder: the middle of the grid at the origin.
    const Vec3 middle{(model.size.x - 1) * 0.5f, (model.size.y - 1) * 0.5f, (model.size.z - 1) * 0.5f};
    // Cells are one unit apart. A grid 45 wide has its middle at 22, so its cells run from -22 to
    // 22; one 4 wide has it at 1.5 and runs from -1.5 to 1.5.
    for (const auto& cell : model.cells) {
        TemplateNode copy;
        copy.base = voxel;
        copy.layer = voxel->Root().layer;  // a copy's own layer replaces the template's
        copy.position = Vec3{float(cell.index.x), float(cell.index.y), float(cell.index.z)} - middle;
        // The overrides name fields of the Voxel component by their descriptors. The index stays
        // the cell's raw grid index, while the position above has been shifted by the middle.
        copy.overrides.push_back({"", &voxelType, voxelType.FindField("color"), FieldValue(cell.color)});
        copy.overrides.push_back(
            {"", &voxelType, voxelType.FindField("index"), FieldValue(Vec3Int{cell.index.x, cell.index.y, cell.index.z})});
        target.children.push_back(copy);
    }
    return std::make_shared<ObjectTemplate>(target);
}


}  // namespace

// Exits with 0 when everything was written or help was asked for, 1 when the folder, a write or
// the reload fails, and 2 when the command line is wrong.
int main(int argc, char** argv) {
    content::ToolCommandLine args;
    std::string problem;
    const bool parsed = args.Parse(argc, argv, {}, problem);
    if (!parsed || args.help) {
        // Help that was asked for goes to stdout; a bad command line prints the same text to
        // stderr with the problem in front.
        fmt::print(parsed ? stdout : stderr,
                   "{0}usage: content-builder [ASSETS_DIR]\n"
                   "Writes the meshes, materials, voxel template, stage targets and stage catalogue\n"
                   "into ASSETS_DIR (default: {1}).\n",
                   parsed ? "" : "content-builder: " + problem + "\n", VC_SOURCE_ASSETS_DIR);
        return parsed ? 0 : 2;
    }
    const fs::path assets = args.folder.empty() ? fs::path(VC_SOURCE_ASSETS_DIR) : args.folder;
    if (!content::ToolCommandLine::PrepareFolder(assets, "content-builder")) return 1;
    // The root, loaders and component types are set up before any template is built, saved or
    // loaded, because the steps below look components up by type and load the voxel by a path
    // relative to the root.
    Resources::SetRoot(assets);
    RegisterStandardLoaders();
    RegisterRenderComponents();
    RegisterPhysicsComponents();
    RegisterGameComponents();
    Engine engine;

    // The &= operator evaluates its right side even when ok is already false, so one failed write
    // does not stop the later ones and a single run reports as many problems as it can. The exit
    // code still remembers the failure.
    bool ok = true;
    ok &= WriteText(assets / "Meshes" / "Cube.mesh", "{\"builtin\": \"cube\"}\n");
    ok &= WriteText(assets / "Meshes" / "Sphere.mesh", "{\"builtin\": \"sphere\"}\n");
    ok &= WriteText(assets / "Meshes" / "Quad.mesh", "{\"builtin\": \"quad\"}\n");
    // The ball's colour-aid mark: its texture is chosen per ball.
    ok &= WriteText(assets / "Materials" / "BallMark.material",
                    "{\"color\": [1, 1, 1, 1], \"shading\": \"unlit\", \"transparent\": true}\n");
    ok &= WriteText(assets / "Materials" / "Voxel.material", "{\"color\": [1, 1, 1, 1], \"shading\": \"lit\"}\n");
    ok &= WriteText(assets / "Materials" / "Rainbow.material", "{\"color\": [1, 1, 1, 1], \"shading\": \"rainbow\"}\n");

    // One list feeds both the mesh files and the template, which keeps the names, centres and
    // bounds in step.
    const auto fragments = content::CubeFracture::Build();
    ok &= WriteFragments(assets, fragments);
    ok &= TemplateWriter::Save(*VoxelTemplate(fragments), assets / "Templates" / "Voxel.json");
    // The cache is emptied so that the load reads the file from disk. The reloaded template, not
    // the one built in memory, is what the stages and the showcase refer to.
    Resources::ClearCache();
    auto voxel = Resources::Load<ObjectTemplate>("Templates/Voxel");
    // Unlike a failed write this ends the run at once, since the targets made below are built on
    // this template.
    if (!voxel) {
        Log::Error("The voxel template just written does not load");
        return 1;
    }

    ok &= content::StageBuilder::Build(assets, voxel);

    // The demo's showcase: a big target of about five thousand voxels.
    {
        // The options must be complete before Voxelise is called. The resulting cell count is
        // printed, so a change to the resolution or fill shows its cost straight away.
        content::VoxeliseOptions options;
        options.resolution = 45;
        options.fill = content::VoxelFill::Shell;
        options.paletteSize = 6;
        const auto model = content::ProceduralModel::StripedBall();
        const content::VoxelModel voxels = content::Voxeliser::Voxelise(model.mesh, model.texture, options);
        std::printf("Showcase: %zu voxels\n", voxels.cells.size());
        ok &= TemplateWriter::Save(*TargetTemplate("Showcase", voxels, voxel), assets / "Targets" / "Showcase.json");
    }
    // The remaining writers take the same assets folder and do not use the voxel template.
    ok &= content::WriteCannonContent(assets);
    ok &= content::UiSprites::WriteAll(assets);
    ok &= content::UiSounds::WriteAll(assets);
    ok &= content::UiIcons::WriteAll(assets);
    ok &= content::MarkSprites::WriteAll(assets);
    return ok ? 0 : 1;
}
