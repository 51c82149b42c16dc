// Replay files: any bytes load or are refused; what loads is written again
// line by line, and that file loads the same and writes the same bytes. Its
// records go into a scratch folder only under the names a replay may carry.
#include "FuzzSupport.h"
#include "apps/game/ReplayFile.h"

#include <algorithm>
#include <fstream>

namespace {

std::string Serialise(const ReplayFile& r) {
    std::string out = ReplayFile::HeaderLine(r.header) + "\n";
    for (const ReplayEntry& e : r.entries) out += ReplayFile::EntryLine(e) + "\n";
    if (r.endStep) out += ReplayFile::EndLine(*r.endStep) + "\n";
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::ClearScratch();
    const std::filesystem::path file = fuzz::Scratch() / "in.replay";
    fuzz::WriteFile(file, data, size);
    std::string error;
    const auto first = ReplayFile::Load(file, error);
    if (!first) {
        fuzz::Require(!error.empty(), "a refused replay says nothing of why");
        return 0;
    }
    const std::string written = Serialise(*first);
    const std::filesystem::path again = fuzz::Scratch() / "again.replay";
    fuzz::WriteFile(again, reinterpret_cast<const uint8_t*>(written.data()), written.size());
    const auto second = ReplayFile::Load(again, error);
    fuzz::Require(second.has_value(), "a written replay does not load");
    fuzz::Require(second->entries.size() == first->entries.size() && second->endStep == first->endStep &&
                      second->header.records == first->header.records &&
                      second->header.services == first->header.services,
                  "a written replay loads other entries or header");
    fuzz::Require(Serialise(*second) == written, "writing what was loaded from a written replay gives other bytes");

    const std::filesystem::path folder = fuzz::Scratch() / "records";
    std::filesystem::create_directories(folder);
    if (first->WriteRecords(folder, error))
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const auto& names = ReplayFile::RecordNames();
            fuzz::Require(std::find(names.begin(), names.end(), entry.path().filename().string()) != names.end(),
                          "a record was written under a name a replay may not carry");
        }
    return 0;
}
