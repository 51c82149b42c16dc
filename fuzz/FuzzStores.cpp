// Both stores: any file loads or is set aside; what loads is saved, and the saved
// file loads the same values and saves the same bytes again. Built twice, once
// per store.
#include "FuzzSupport.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"

#include <fstream>
#include <iterator>

#ifndef VC_FUZZ_SAVES
#define VC_FUZZ_SAVES 0
#endif

namespace {
#if VC_FUZZ_SAVES
using Store = engine::SaveStore;
#else
using Store = engine::PreferenceStore;
#endif
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const std::filesystem::path folder = fuzz::Scratch() / "data";
    fuzz::WriteFile(folder / Store::FileName, data, size);
    std::string first;
    {
        Store store(folder);
        if (!store.Flush()) return 0;
        std::ifstream in(store.FilePath(), std::ios::binary);
        first.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string second;
    {
        Store store(folder);
        fuzz::Require(!store.IsDirty(), "a saved file does not load as saved");
        fuzz::Require(store.Flush(), "the saved file cannot be saved again");
        std::ifstream in(store.FilePath(), std::ios::binary);
        second.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    fuzz::Require(first == second, "saving what was loaded from a saved file gives other bytes");
    return 0;
}
