// Material files by resource path, with a texture they may name beside them.
#include "FuzzSupport.h"
#include "engine/assets/Resources.h"
#include "engine/assets/StandardLoaders.h"
#include "engine/render/Material.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::RegisterStandardLoaders();
    // Must be the same folder that each input is written to below, or Load would not find the
    // file.
    engine::Resources::SetRoot(fuzz::Scratch() / "assets");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const std::filesystem::path root = fuzz::Scratch() / "assets";
    fuzz::WriteFile(root / "Materials/A.material", data, size);
    // Each input reuses the path Materials/A, so an asset cached from an earlier one could
    // otherwise be returned.
    engine::Resources::ClearCache();
    (void)engine::Resources::Load<engine::Material>("Materials/A");
    return 0;
}
