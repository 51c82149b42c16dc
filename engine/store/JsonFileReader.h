#pragma once
// Reads a small JSON file that anyone could have put in the data folder, the
// way every reader of such files must: regular files only (a FIFO would block,
// a link to a device would never end), at most a given size, and nesting no
// deeper than a given depth (readers that walk the values recurse on it). Each
// refusal comes with a short reason, never with the file's content.
#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class JsonFileReader {
public:
    static constexpr int kDefaultMaxDepth = 64;

    // The file's bytes. Nothing with `problem` empty when the file is missing;
    // nothing with `problem` set when it cannot be used.
    static std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                                      std::string& problem);

    // Parses `text` into `out`; false with `problem` set when it is not JSON,
    // holds a number out of range or nests deeper than `maxDepth`.
    static bool Parse(std::string_view text, int maxDepth, nlohmann::json& out, std::string& problem);

    // The deepest nesting of arrays and objects in `text`, read without
    // recursion; stops counting once past `limit`.
    static int NestingDepth(std::string_view text, int limit);
};

}  // namespace engine
