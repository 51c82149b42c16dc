#pragma once
// A JSON data file loaded by resource path ("Data/StageData"): the parsed
// document, plus what readers need to name the line of a value at fault.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Asset.h"

namespace engine {

class JsonAsset : public Asset {
public:
    static constexpr const char* kAssetTypeName = "JsonAsset";

    JsonAsset(nlohmann::json document, std::string text, std::string fileName)
        : _document(std::move(document)), _text(std::move(text)), _fileName(std::move(fileName)) {}

    const nlohmann::json& Document() const { return _document; }
    const std::string& FileName() const { return _fileName; }

    // "Data/StageData.json:12: /stages/3/enemy", for a reader's message about that value.
    std::string Where(const nlohmann::json::json_pointer& at) const;

    // A number that fits: false for anything else, including numbers beyond the
    // range of a float, or an int (a whole number, written 7 or 7.0, within 32 bits).
    static bool ReadFloat(const nlohmann::json& value, float& out);
    static bool ReadInt(const nlohmann::json& value, int& out);

    // nullptr, logged with the file name, line and column, on malformed JSON.
    static std::shared_ptr<JsonAsset> Parse(std::string text, std::string fileName);
    static std::shared_ptr<JsonAsset> ReadFile(const std::filesystem::path& file, const std::string& displayName);

private:
    nlohmann::json _document;
    std::string _text;
    std::string _fileName;
};

}  // namespace engine
