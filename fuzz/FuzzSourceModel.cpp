// The authoring model loader: an OBJ, its material file and its texture. The
// input holds the three, split at the first two "\n#--\n" lines (a missing part
// is an empty file), so the fuzzer can change each and how they refer to
// each other. A model either loads with triangles and a texture or is refused.
#include "FuzzSupport.h"
#include "apps/voxel-tools/SourceModel.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    constexpr std::string_view cut = "\n#--\n";
    std::string_view parts[3];
    std::string_view rest = all;
    for (int i = 0; i < 2; ++i) {
        const size_t at = rest.find(cut);
        if (at == std::string_view::npos) {
            parts[i] = rest;
            rest = {};
            break;
        }
        parts[i] = rest.substr(0, at);
        rest = rest.substr(at + cut.size());
    }
    if (!rest.empty()) parts[2] = rest;
    const std::filesystem::path folder = fuzz::Scratch() / "model";
    const char* names[3] = {"Model.obj", "Model.mtl", "Model.png"};
    for (int i = 0; i < 3; ++i)
        fuzz::WriteFile(folder / names[i], reinterpret_cast<const uint8_t*>(parts[i].data()), parts[i].size());
    VoxelTools::SourceModel model;
    std::string error;
    if (VoxelTools::SourceModelLoader::Load(folder / "Model.obj", model, error)) {
        fuzz::Require(model.mesh && model.texture, "a loaded model lacks its mesh or texture");
    } else {
        fuzz::Require(!error.empty(), "a refused model says nothing");
    }
    return 0;
}
