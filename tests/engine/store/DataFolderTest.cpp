/*
 * Checks which folder DataFolder::Default picks from XDG_DATA_HOME and HOME. Each case sets or
 * clears the variables through EnvOverride, asks for the folder and gets the old environment back
 * when the two objects go out of scope. The environment belongs to the whole process, so without
 * that a case would change what later tests see.
 */
#include "engine/store/DataFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// Sets or clears one environment variable for the life of the object.
class EnvOverride {
public:
    EnvOverride(const char* name, const char* value) : _name(name) {
        // Copied into a string before the change, since setenv and unsetenv may invalidate the
        // pointer getenv returned.
        if (const char* old = std::getenv(name)) _old = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvOverride() {
        // No value in _old means the variable was not set before, which differs from being set to
        // an empty string.
        if (_old)
            setenv(_name, _old->c_str(), 1);
        else
            unsetenv(_name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the test passes literals.
    const char* _name;
    std::optional<std::string> _old;
};

struct FolderCase {
    const char* name;
    const char* xdgDataHome;  // nullptr: unset
    const char* home;
    const char* expected;
};

class DataFolderDefault : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFolderDefault, FollowsTheUsersDataHome) {
    EnvOverride xdg("XDG_DATA_HOME", GetParam().xdgDataHome);
    EnvOverride home("HOME", GetParam().home);
    EXPECT_EQ(DataFolder::Default(), std::filesystem::path(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataFolderDefault,
    ::testing::Values(FolderCase{"XdgSet", "/data/ada", "/home/ada", "/data/ada/voxel-cannon"},
                      FolderCase{"XdgUnset", nullptr, "/home/ada", "/home/ada/.local/share/voxel-cannon"},
                      FolderCase{"XdgEmpty", "", "/home/ada", "/home/ada/.local/share/voxel-cannon"},
                      // The convention says a relative XDG_DATA_HOME is invalid and to be ignored.
                      FolderCase{"XdgRelative", "data", "/home/ada", "/home/ada/.local/share/voxel-cannon"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
