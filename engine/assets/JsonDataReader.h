#pragma once
// Parses a data file's JSON (nlohmann) without letting an exception out; a
// failure becomes one message naming the file, line and column
// ("Data/StageData.json:3:14: malformed JSON: ...").
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class JsonDataReader {
public:
    static bool Parse(std::string_view text, const std::string& fileName, nlohmann::json& out, std::string& message);
};

}  // namespace engine
