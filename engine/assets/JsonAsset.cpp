/*
 * Loads JSON data files into shared assets and gives readers strict number conversions and error
 * positions. ReadFile reads the text and hands it to Parse; either logs and returns null on
 * failure. The source text is kept beside the document because Where searches it for the line of a
 * value.
 */
#include "engine/assets/JsonAsset.h"

#include "engine/assets/JsonLocator.h"
#include "engine/assets/JsonDataReader.h"
#include "engine/assets/TextAsset.h"
#include "engine/core/Log.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {

bool JsonAsset::ReadFloat(const nlohmann::json& value, float& out) {
    if (!value.is_number()) return false;
    const double d = value.get<double>();
    // Below this every double rounds to a finite float.
    if (!(std::fabs(d) < 0x1.ffffffp+127)) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonAsset::ReadInt(const nlohmann::json& value, int& out) {
    constexpr auto Min = std::numeric_limits<int>::min();
    constexpr auto Max = std::numeric_limits<int>::max();
    // This test has to come first: nlohmann also reports unsigned numbers as integers, and a huge
    // one would wrap when fetched as int64.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Max)) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < Min || v > Max) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The range is tested before the cast, since converting an out-of-range double to int is
        // undefined. 7.0 passes, 7.5 differs from its truncation and fails.
        if (!(d >= Min && d <= Max) || d != std::trunc(d)) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

std::string JsonAsset::Where(const nlohmann::json::json_pointer& at) const {
    std::vector<std::string> tokens;
    // Walks from the value up to the root, inserting at the front: /stages/3/enemy gives stages,
    // 3, enemy.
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
    // The text may be moved only now, after parsing has finished reading it.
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
