#include "engine/store/PreferenceStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

namespace engine {

namespace {

bool ReadInt(const nlohmann::json& value, int& out) {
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
    const std::optional<std::string> text = _file.Load();
    if (!text) return;
    nlohmann::json document;
    try {
        document = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        _file.SetAside(fmt::format("not valid JSON, error at byte {0}", e.byte));
        return;
    }
    if (!document.is_object()) {
        _file.SetAside("not a JSON object");
        return;
    }
    std::map<std::string, int> values;
    for (const auto& [key, value] : document.items()) {
        int v = 0;
        if (!ReadInt(value, v)) {
            _file.SetAside(fmt::format("the value of \"{0}\" is not a 32-bit integer", key));
            return;
        }
        values.emplace(key, v);
    }
    _values = std::move(values);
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
    if (!_file.Write(document.dump(2) + "\n")) return false;
    _dirty = false;
    return true;
}

}  // namespace engine
