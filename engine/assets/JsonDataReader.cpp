#include "engine/assets/JsonDataReader.h"

#include "engine/assets/JsonLocator.h"

namespace engine {

bool JsonDataReader::Parse(std::string_view text, const std::string& fileName, nlohmann::json& out,
                           std::string& message) {
    try {
        out = nlohmann::json::parse(text.begin(), text.end());
        return true;
    } catch (const nlohmann::json::parse_error& e) {
        int line = 0, column = 0;
        // The reported byte is one past the offending character.
        JsonLocator::LineColumnOf(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
        std::string what = e.what();
        // Drop the library's own "[json.exception...] parse error at line.., column..: " prefix.
        if (const size_t colon = what.find(": "); colon != std::string::npos) what = what.substr(colon + 2);
        message = fileName + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what;
    } catch (const nlohmann::json::exception& e) {
        message = fileName + ": malformed JSON: " + e.what();
    }
    return false;
}

}  // namespace engine
