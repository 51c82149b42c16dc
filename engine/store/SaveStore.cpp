/*
 * Holds the typed values in an in-memory map and converts them to and from JSON entries that pair
 * a type name with a value. Construction loads the map through the file object, which may offer it
 * first the current file and then the previous one. Gets read the map alone, while sets and
 * deletes change it and raise a dirty flag when something really changed. A flush rebuilds the
 * whole document from the map and lowers the flag only after the write succeeds, so a failed write
 * is retried at the next flush.
 */
#include "engine/store/SaveStore.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include "engine/core/Portability.h"

namespace engine {

namespace {

// Indexed like SaveStore::Value's alternatives.
constexpr const char* TypeNames[] = {"bool", "int", "float", "string"};

template <typename T>
constexpr const char* TypeName();
template <>
constexpr const char* TypeName<bool>() { return "bool"; }
template <>
constexpr const char* TypeName<int>() { return "int"; }
template <>
constexpr const char* TypeName<float>() { return "float"; }
template <>
constexpr const char* TypeName<std::string>() { return "string"; }

// Unsigned is tested first because the library counts unsigned numbers as integers too:
// 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range check. A
// number written as 3.0 is a float to the parser and is refused.
std::optional<int> ReadInt(const nlohmann::json& value) {
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

std::optional<float> ReadFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    // Halfway between the largest float and 2^128: anything below rounds to a finite
    // float (the shortest text of the largest float reads as a double just above it).
    constexpr double Limit = 0x1.ffffffp+127;
    const double d = value.get<double>();
    // Written as a negated "less than" so that NaN, for which every comparison is false, is
    // refused as well.
    if (!(std::fabs(d) < Limit)) return std::nullopt;
    return static_cast<float>(d);
}

// The shortest decimal that reads back as the same float keeps the file readable
// (0.1, not 0.10000000149011612); the exact double is the fallback for the rare
// value where going through a double would round differently.
double FloatForFile(float f) {
    char text[32];
    // The float overload picks the digits; a double argument would yield the long form. The sign
    // of zero survives: -0 becomes "-0" and reads back as -0.0.
    const auto written = std::to_chars(text, text + sizeof text, f);
    double shortest = 0.0;
    const auto read = std::from_chars(text, written.ptr, shortest);
    if (written.ec != std::errc() || read.ec != std::errc() || static_cast<float>(shortest) != f)
        return static_cast<double>(f);
    return shortest;
}

using StoredValue = std::variant<bool, int, float, std::string>;

// Sets problem to what is wrong when it returns nothing.
std::optional<StoredValue> ReadEntry(const std::string& key, const nlohmann::json& entry, std::string& problem) {
    // The order matters: indexing a const object with a key it lacks is undefined, so both keys
    // are checked before "type" is read.
    if (!entry.is_object() || entry.size() != 2 || !entry.contains("type") || !entry.contains("value") ||
        !entry["type"].is_string()) {
        problem = fmt::format("the entry \"{0}\" is not an object with a type and a value", key);
        return std::nullopt;
    }
    const std::string type = entry["type"].get<std::string>();
    const nlohmann::json& value = entry["value"];
    // Set ahead for all the type branches below. It stays filled on success too, so callers must
    // test the returned value, not this text.
    problem = fmt::format("the value of \"{0}\" is not a valid {1}", key, type);
    if (type == "bool") {
        if (!value.is_boolean()) return std::nullopt;
        return StoredValue(value.get<bool>());
    }
    if (type == "int") {
        const auto v = ReadInt(value);
        if (!v) return std::nullopt;
        return StoredValue(*v);
    }
    if (type == "float") {
        const auto v = ReadFloat(value);
        if (!v) return std::nullopt;
        return StoredValue(*v);
    }
    if (type == "string") {
        if (!value.is_string()) return std::nullopt;
        return StoredValue(value.get<std::string>());
    }
    problem = fmt::format("the entry \"{0}\" has the unknown type \"{1}\"", key, type);
    return std::nullopt;
}

// Variants of different types never compare equal, so replacing int 1 with float 1.0 counts as a
// change.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    // Bitwise for floats, so that -0 replaces 0.
    if (std::holds_alternative<float>(a) && std::holds_alternative<float>(b))
        return std::memcmp(&std::get<float>(a), &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

}  // namespace

SaveStore::SaveStore(const std::filesystem::path& dataFolder) : _file(dataFolder, FileName) { Load(); }

SaveStore::~SaveStore() { FlushIfDirty(); }

void SaveStore::Load() {
    _file.Load([this](const nlohmann::json& document) -> std::string {
        // Filled apart and moved in only once every entry has passed: if the third of three
        // entries is bad, the first two must not mix with what the previous file then supplies.
        std::map<std::string, Value> values;
        for (const auto& [key, entry] : document.items()) {
            std::string problem;
            auto value = ReadEntry(key, entry, problem);
            if (!value) return problem;
            values.emplace(key, std::move(*value));
        }
        _values = std::move(values);
        return {};
    });
}

template <typename T>
T SaveStore::Get(const std::string& key, const T& defaultValue) const {
    const auto it = _values.find(key);
    if (it == _values.end()) return defaultValue;
    // Matches the exact type without converting: an int 7 read through GetFloat gives the default.
    if (const T* value = std::get_if<T>(&it->second)) return *value;
    Log::Warning("{0}: \"{1}\" is stored as {2}, read as {3}; using the default", _file.Path().string(), key,
                 TypeNames[it->second.index()], TypeName<T>());
    return defaultValue;
}

bool SaveStore::GetBool(const std::string& key, bool defaultValue) const { return Get(key, defaultValue); }
int SaveStore::GetInt(const std::string& key, int defaultValue) const { return Get(key, defaultValue); }
float SaveStore::GetFloat(const std::string& key, float defaultValue) const { return Get(key, defaultValue); }
std::string SaveStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return Get(key, defaultValue);
}

void SaveStore::Set(const std::string& key, Value value) {
    // One invalid key would make dumping the whole document throw, so no other value could be
    // saved either.
    if (!StoreFile::IsStorableText(key)) {
        Log::Warning("Save key is not valid UTF-8 and cannot be saved; ignored");
        return;
    }
    auto it = _values.find(key);
    if (it != _values.end() && SameValue(it->second, value)) return;
    _values.insert_or_assign(key, std::move(value));
    _dirty = true;
}

void SaveStore::SetBool(const std::string& key, bool value) { Set(key, value); }
void SaveStore::SetInt(const std::string& key, int value) { Set(key, value); }

void SaveStore::SetFloat(const std::string& key, float value) {
    // The library writes NaN and infinity as null, which ReadFloat refuses, so one such value
    // would make the whole file unusable at the next load.
    if (!std::isfinite(value)) {
        Log::Warning("Save value for \"{0}\" is not a finite number and cannot be saved; ignored", key);
        return;
    }
    Set(key, value);
}

void SaveStore::SetString(const std::string& key, const std::string& value) {
    // Checked here because Set looks only at the key.
    if (!StoreFile::IsStorableText(value)) {
        Log::Warning("Save value for \"{0}\" is not valid UTF-8 and cannot be saved; ignored", key);
        return;
    }
    Set(key, value);
}

bool SaveStore::HasKey(const std::string& key) const { return _values.contains(key); }

void SaveStore::DeleteKey(const std::string& key) {
    if (_values.erase(key) > 0) _dirty = true;
}

void SaveStore::DeleteAll() {
    if (_values.empty()) return;
    _values.clear();
    _dirty = true;
}

bool SaveStore::FlushIfDirty() { return _dirty && Flush(); }

bool SaveStore::Flush() {
    // Starts as an explicit object: with no values it must be written as {}, since a default null
    // would be refused as "values" on loading.
    nlohmann::json document = nlohmann::json::object();
    for (const auto& [key, value] : _values) {
        nlohmann::json entry;
        // The index ties the variant's order to TypeNames, and ReadEntry compares against the same
        // spellings; a change to one needs the others changed too.
        entry["type"] = TypeNames[value.index()];
        std::visit(
            [&entry](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                    entry["value"] = FloatForFile(v);
                else
                    entry["value"] = v;
            },
            value);
        document[key] = std::move(entry);
    }
    if (!_file.Write(document)) return false;
    _dirty = false;
    return true;
}

}  // namespace engine
