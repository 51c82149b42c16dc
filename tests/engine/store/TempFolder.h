/*
 * Ties a directory on disk to the lifetime of one object, with helpers that take file names
 * relative to it.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    // A copy would share the path, and whichever object died first would delete the folder under
    // the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return _path; }

    void WriteFile(std::string_view name, std::string_view bytes) const;
    std::string ReadFile(std::string_view name) const;
    bool HasFile(std::string_view name) const;
    std::vector<std::string> FilesStartingWith(std::string_view prefix) const;

private:
    std::filesystem::path _path;
};

}  // namespace engine::test
