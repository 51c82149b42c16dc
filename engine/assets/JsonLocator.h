#pragma once
// Finds where in a JSON text a value sits, so that messages about a parsed
// document can name the line at fault. Only used on the error path: the
// text is scanned again rather than keeping positions for every value.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class JsonLocator {
public:
    // 1-based line of the value reached by `tokens` (object keys and array
    // indices from the document's top), or of the deepest part of it that
    // exists. The text must be valid JSON.
    static int LineOf(std::string_view text, const std::vector<std::string>& tokens);
    // 1-based line and column of a byte offset.
    static void LineColumnOf(std::string_view text, size_t offset, int& line, int& column);
};

}  // namespace engine
