#pragma once
// A throw-away assets folder: tests write the files they need and point
// Resources at it; the folder and the cache go with the fixture.
#include <filesystem>
#include <string>
#include <string_view>

namespace test {

class TempAssets {
public:
    TempAssets();
    ~TempAssets();
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    // Writes `text` at `relativePath` (folders made as needed).
    void Write(std::string_view relativePath, std::string_view text) const;
    std::string Read(std::string_view relativePath) const;
    const std::filesystem::path& Root() const { return _root; }

private:
    std::filesystem::path _root;
};

}  // namespace test
