#include "engine/assets/JsonAsset.h"

#include "engine/assets/JsonLocator.h"
#include "engine/assets/JsonDataReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

namespace engine {

std::string JsonAsset::Where(const nlohmann::json::json_pointer& at) const {
    std::vector<std::string> tokens;
    for (nlohmann::json::json_pointer p = at; !p.empty(); p = p.parent_pointer()) tokens.insert(tokens.begin(), p.back());
    return _fileName + ":" + std::to_string(JsonLocator::LineOf(_text, tokens)) + ": " + at.to_string();
}

std::shared_ptr<JsonAsset> JsonAsset::Parse(std::string text, std::string fileName) {
    nlohmann::json document;
    std::string error;
    if (!JsonDataReader::Parse(text, fileName, document, error)) {
        Log::Error("{0}", error);
        return nullptr;
    }
    return std::make_shared<JsonAsset>(std::move(document), std::move(text), std::move(fileName));
}

std::shared_ptr<JsonAsset> JsonAsset::ReadFile(const std::filesystem::path& file, const std::string& displayName) {
    std::string text;
    if (!TextAsset::ReadAll(file, text)) {
        Log::Error("{0}: cannot be read", displayName);
        return nullptr;
    }
    return Parse(std::move(text), displayName);
}

}  // namespace engine
