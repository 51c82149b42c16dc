#pragma once
// Shared by the fuzz targets: a quiet log, a scratch folder in memory, and a
// check that stops the run with a message when a round trip disagrees.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Silences the log; the loaders log every fault of every input.
void Quiet();

// A folder of its own for this process, emptied by Clear().
const std::filesystem::path& Scratch();
void ClearScratch();
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);

inline void Require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "round trip broken: %s\n", what);
        std::abort();
    }
}

}  // namespace fuzz
