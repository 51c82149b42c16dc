// The service settings file: any services.json applies what it may and refuses
// the rest, briefly; every setting still reads a value of its kind afterwards.
#include "FuzzSupport.h"
#include "engine/services/ServiceSettings.h"

#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const std::filesystem::path file = fuzz::Scratch() / engine::ServiceSettings::kFileName;
    fuzz::WriteFile(file, data, size);
    engine::ServiceSettings settings;
    std::vector<std::string> errors;
    (void)settings.LoadFile(file, errors);
    for (const std::string& e : errors) fuzz::Require(e.size() < 1024, "an error line echoes the file");
    for (const engine::SettingInfo& s : engine::ServiceSettings::Known()) {
        std::string error;
        // What a setting holds is always a value it would take again.
        fuzz::Require(settings.Set(s.name, settings.GetString(s.name), error), "a setting holds a value it refuses");
    }
    return 0;
}
