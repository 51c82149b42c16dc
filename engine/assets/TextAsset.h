#pragma once
// A text file loaded by resource path, kept as it is.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Asset.h"

namespace engine {

class TextAsset : public Asset {
public:
    static constexpr const char* kAssetTypeName = "TextAsset";

    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

    // nullptr, logged with `displayName`, when the file cannot be read.
    static std::shared_ptr<TextAsset> ReadFile(const std::filesystem::path& file, const std::string& displayName);
    // The whole file; false when it cannot be opened or read.
    static bool ReadAll(const std::filesystem::path& file, std::string& out);

private:
    std::string _text;
};

}  // namespace engine
