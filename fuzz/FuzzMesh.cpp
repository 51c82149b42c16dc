// Mesh files by resource path: Wavefront OBJ and the builtin-mesh JSON files.
#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/render/Mesh.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::RegisterStandardLoaders();
    // The test below writes its files under this same folder.
    engine::Resources::SetRoot(fuzz::Scratch() / "assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const std::filesystem::path root = fuzz::Scratch() / "assets";
    fuzz::WriteFile(root / "Meshes/A.obj", data, size);
    // The same bytes go under both extensions, so one input exercises both mesh formats.
    fuzz::WriteFile(root / "Meshes/B.mesh", data, size);
    // The paths repeat for each input, so cached meshes would keep the new bytes from being read.
    engine::Resources::ClearCache();
    (void)engine::Resources::Load<engine::Mesh>("Meshes/A");
    (void)engine::Resources::Load<engine::Mesh>("Meshes/B");
    return 0;
}
