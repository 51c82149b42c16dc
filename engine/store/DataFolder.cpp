/*
 * Picks the folder by trying sources in order, with an empty path as the sign that a source has
 * nothing usable and the next one is due. The result is only a path: no folder is created or
 * checked here.
 */
#include "engine/store/DataFolder.h"

#include "engine/core/Log.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {

namespace {

std::filesystem::path AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path();
}

// HOME can be missing under service managers; the password database still knows.
std::filesystem::path HomeFromPasswordDatabase() {
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system states no limit, hence the 16384 bytes. An entry too big
    // for the buffer makes getpwuid_r fail, which counts as no home.
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    passwd entry{};
    passwd* result = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) != 0 || result == nullptr ||
        result->pw_dir == nullptr || *result->pw_dir == '\0')
        return {};
    return result->pw_dir;
}

}  // namespace

std::filesystem::path DataFolder::Default() {
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / AppFolderName;
    auto home = AbsoluteFromEnv("HOME");
    if (home.empty()) home = HomeFromPasswordDatabase();
    if (!home.empty()) return home / ".local" / "share" / AppFolderName;
    const std::filesystem::path fallback = std::string(AppFolderName) + "-data";
    Log::Warning("No home folder is known; keeping data in {0} under the working folder", fallback.string());
    return fallback;
}

}  // namespace engine
