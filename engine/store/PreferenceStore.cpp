/*
 * Keeps the integers in a map in memory and hands the whole map to StoreFile as one JSON object
 * when it is written. The constructor fills the map through Load; after that, reads and changes
 * touch only the map, and a change that alters it sets _dirty. Flush clears _dirty only once the
 * write has succeeded, and the destructor makes a last attempt whose result is dropped.
 */
#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace engine {

namespace {

bool ReadInt(const nlohmann::json& value, int& out) {
    // Whole numbers without a minus sign parse as unsigned, so that case comes first: 3000000000
    // is compared as unsigned and refused, not wrapped to a negative int. 3.0 is a float to the
    // parser and fails both tests.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    return false;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& dataFolder) : _file(dataFolder, FileName) { Load(); }

PreferenceStore::~PreferenceStore() { FlushIfDirty(); }

void PreferenceStore::Load() {
    _file.Load([this](const nlohmann::json& document) -> std::string {
        // Filled aside, so a bad value halfway leaves _values untouched when StoreFile goes on to
        // try the previous record.
        std::map<std::string, int> values;
        for (const auto& [key, value] : document.items()) {
            int v = 0;
            if (!ReadInt(value, v)) return fmt::format("the value of \"{0}\" is not a 32-bit integer", key);
            values.emplace(key, v);
        }
        _values = std::move(values);
        return {};
    });
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    const auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    if (!StoreFile::IsStorableText(key)) {
        Log::Warning("Preference key is not valid UTF-8 and cannot be saved; ignored");
        return;
    }
    // A new key is a change even when its value equals GetInt's default.
    const auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted && it->second == value) return;
    it->second = value;
    _dirty = true;
}

bool PreferenceStore::HasKey(const std::string& key) const { return _values.contains(key); }

void PreferenceStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) > 0) _dirty = true;
}

void PreferenceStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

bool PreferenceStore::FlushIfDirty() { return _dirty && Flush(); }

bool PreferenceStore::Flush() {
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) document[key] = value;
    if (!_file.Write(document)) return false;
    _dirty = false;
    return true;
}

}  // namespace engine
