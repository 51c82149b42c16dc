#pragma once
// Typed values by key, kept in "save.json" in the data folder, apart from the
// preference store, with a checksum (StoreFile). Each entry names its type:
//
//     "values": {
//       "isReview": { "type": "bool", "value": true },
//       "level":    { "type": "int", "value": 7 },
//       "volume":   { "type": "float", "value": 0.5 },
//       "name":     { "type": "string", "value": "Ada" }
//     }
//
// Types are "bool", "int" (32-bit), "float" (any JSON number within float range)
// and "string". An entry of another shape or a value not matching its type makes
// the whole file unusable: it is kept aside as "save.json.corrupt-<timestamp>" and
// the previous good record, "save.json.previous", loads in its place (or, when that
// cannot be used either, the store starts empty). Reading a key as another type
// than it holds returns the default and logs a warning.
//
// Sets change memory only; writes happen in FlushIfDirty() and Flush(), with the
// same guarantees as the preference store. Main thread only.
#include "engine/store/StoreFile.h"

#include <filesystem>
#include <map>
#include <string>
#include <variant>

namespace engine {

class SaveStore {
public:
    static constexpr const char* FileName = "save.json";

    // Loads the file now, creating the folder if needed.
    explicit SaveStore(const std::filesystem::path& dataFolder);
    // Writes what is still unsaved.
    ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    bool GetBool(const std::string& key, bool defaultValue = false) const;
    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;

    // A set replaces the key's value and type. Setting the value a key already
    // holds changes nothing. Refused with a warning: a key or string that is not
    // valid UTF-8, a float that is NaN or infinite (JSON has no such numbers).
    void SetBool(const std::string& key, bool value);
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    bool IsDirty() const { return _dirty; }
    // True when it wrote the file; false when nothing had changed or the write failed.
    bool FlushIfDirty();
    // Writes even when nothing changed; true on success.
    bool Flush();

    const std::filesystem::path& FilePath() const { return _file.Path(); }
    int WriteCount() const { return _file.WriteCount(); }

private:
    using Value = std::variant<bool, int, float, std::string>;

    void Load();
    template <typename T>
    T Get(const std::string& key, const T& defaultValue) const;
    void Set(const std::string& key, Value value);

    StoreFile _file;
    std::map<std::string, Value> _values;
    bool _dirty = false;
};

}  // namespace engine
