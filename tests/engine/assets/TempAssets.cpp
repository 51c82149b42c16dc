/*
 * Makes a temporary folder the root of Resources for the object's lifetime, and reads and writes
 * files in it.
 */
#include "TempAssets.h"

#include <fstream>
#include <random>
#include <sstream>

#include "engine/assets/Resources.h"

namespace test {

TempAssets::TempAssets() {
    std::random_device rd;
    // The random suffix keeps tests that run side by side out of each other's folders.
    _root = std::filesystem::temp_directory_path() / ("vc-assets-test-" + std::to_string(rd()));
    std::filesystem::create_directories(_root);
    engine::Resources::SetRoot(_root);
}

TempAssets::~TempAssets() {
    engine::Resources::SetRoot({});
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(_root, ec);
}

void TempAssets::Write(std::string_view relativePath, std::string_view text) const {
    const std::filesystem::path p = _root / std::filesystem::path(std::string(relativePath));
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of the statement, so a load right afterwards sees the
    // text.
    std::ofstream(p, std::ios::binary) << text;
}

std::string TempAssets::Read(std::string_view relativePath) const {
    std::ifstream in(_root / std::filesystem::path(std::string(relativePath)), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace test
