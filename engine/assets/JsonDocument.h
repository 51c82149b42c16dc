#pragma once
// The JSON reader behind scene and template files. Those files are large (a
// 10,000-voxel target is about 2 MB) and copied into the scene while a stage
// loads, so they are read into one flat array of values in a single pass,
// each value keeping its line and column and its text as written, so that
// messages can name the line at fault and quote the value. Strings without
// escapes point into the text, which must outlive the document.
// Data files use nlohmann::json (JsonAsset); this reader is for the one
// format that has a speed budget.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonNode;

class JsonDocument {
public:
    enum class Type : uint8_t { Null, Bool, Integer, Number, String, Array, Object };

    // False with `error` reading "line:column: what"; the text must be valid
    // JSON (RFC 8259) without duplicate keys, nested at most kMaxDepth deep.
    bool Parse(std::string_view text, std::string& error);
    JsonNode Root() const;

    static constexpr int kMaxDepth = 200;

private:
    friend class JsonNode;
    friend struct JsonParser;
    struct Entry {
        Type type = Type::Null;
        bool boolean = false;
        uint32_t line = 0, column = 0;
        uint32_t keyLine = 0;
        uint32_t first = 0, count = 0;  // children, contiguous in _entries
        std::string_view text;          // as written
        std::string_view string;        // decoded string value
        std::string_view key;           // as a member of an object
    };
    std::vector<Entry> _entries;
    std::deque<std::string> _decoded;  // strings that had escapes
    uint32_t _root = 0;
};

}  // namespace engine
