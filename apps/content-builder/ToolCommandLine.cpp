/*
 * Sorts a tool's arguments into a help flag, flag values and one output folder, and offers two
 * separate checks: that a folder can be written to, and that a text is a whole number in range.
 * Parse fills the object's public fields as it goes and stops at the first bad argument, so fields
 * set before a failure stay set.
 */
#include "apps/content-builder/ToolCommandLine.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "engine/core/Log.h"

namespace content {

bool ToolCommandLine::Parse(int argc, char** argv, const std::vector<std::string>& valueFlags, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (std::find(valueFlags.begin(), valueFlags.end(), arg) != valueFlags.end()) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            // The increment consumes the value, so it is not tested as an option itself: a listed
            // flag followed by -5 stores "-5". A repeated flag keeps its last value.
            values[arg] = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (!folder.empty()) {
            error = "one output folder only (" + folder.string() + " and " + arg + ")";
            return false;
        } else if (arg.empty()) {
            error = "the output folder is empty";
            return false;
        } else {
            folder = arg;
        }
    }
    return true;
}

bool ToolCommandLine::PrepareFolder(const std::filesystem::path& folder, const char* tool) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder, ec)) {
        engine::Log::Error("{0}: can't make folder {1}: {2}", tool, folder.string(),
                           ec ? ec.message() : std::string("a file is in the way"));
        return false;
    }
    const std::filesystem::path probe = folder / ".write-probe";
    // The temporary stream closes at the end of this statement, before the probe is removed.
    const bool writable = static_cast<bool>(std::ofstream(probe, std::ios::binary | std::ios::trunc));
    std::filesystem::remove(probe, ec);
    if (!writable) engine::Log::Error("{0}: can't write into folder {1}", tool, folder.string());
    return writable;
}

bool ToolCommandLine::ParseInt(const std::string& text, int min, int max, int& out) {
    // strtol would skip leading spaces, so they are refused here. "5-3" passes this test but fails
    // the end check below.
    if (text.empty() || text.find_first_not_of("+-0123456789") != std::string::npos) return false;
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size() || n < min || n > max) return false;
    out = static_cast<int>(n);
    return true;
}

}  // namespace content
