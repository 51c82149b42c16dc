/*
 * Gives each fuzz process a folder of its own for input files, kept in shared memory where the
 * system has it, and the means to fill and empty it.
 */
#include "FuzzSupport.h"

#include "engine/core/Log.h"

#include <unistd.h>

#include <fstream>

namespace fuzz {

void Quiet() { engine::Log::SetStderrEnabled(false); }

const std::filesystem::path& Scratch() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path base =
            std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
        // The process id keeps fuzz jobs running side by side out of each other's files.
        std::filesystem::path p = base / ("vc-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    return folder;
}

void ClearScratch() {
    std::error_code ec;
    // Only the entries go; the folder itself must stay, since Scratch() creates it just once per
    // process.
    for (const auto& entry : std::filesystem::directory_iterator(Scratch(), ec))
        std::filesystem::remove_all(entry.path(), ec);
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
