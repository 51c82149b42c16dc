// The stage catalogue: any file gives a catalogue or a clear refusal.
#include "FuzzSupport.h"
#include "engine/assets/JsonAsset.h"
#include "engine/assets/StandardLoaders.h"
#include "game/data/StageDatabase.h"

// Runs once before the first input, so the loaders stay registered for the whole run.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    engine::RegisterStandardLoaders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto asset = engine::JsonAsset::Parse(std::string(reinterpret_cast<const char*>(data), size), "Data/StageData.json");
    if (!asset) return 0;
    auto db = StageDatabase::FromJson(*asset);
    // The input's length serves as the stage number, which varies the lookup without taking bytes
    // away from the JSON.
    if (db && !db->stages.empty()) (void)db->GetStage(static_cast<int>(size));
    return 0;
}
