#pragma once
// The content tools' shared command line: at most one output folder, the
// flags a tool names (each with a value), and --help. Anything else is an
// error, so a mistyped flag never becomes a folder.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace content {

class ToolCommandLine {
public:
    // False with `error` set for an unknown flag, a flag without its value or
    // a second folder.
    bool Parse(int argc, char** argv, const std::vector<std::string>& valueFlags, std::string& error);

    bool help = false;
    std::filesystem::path folder;  // empty when none was given
    std::map<std::string, std::string> values;

    // Makes the folder and checks a file can be written in it; logs why not.
    static bool PrepareFolder(const std::filesystem::path& folder, const char* tool);
    // The whole text as a whole number in [min, max].
    static bool ParseInt(const std::string& text, int min, int max, int& out);
};

}  // namespace content
