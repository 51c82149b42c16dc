#pragma once
// Integers by string key, kept in "preferences.json" in the data folder, with a
// checksum (StoreFile):
//
//     {
//       "checksum": "crc32:...",
//       "values": {
//         "Money": 120,
//         "Stage": 3
//       }
//     }
//
// Every value a 32-bit integer. Anything else (not JSON, another shape, a value of
// another type or out of range, a checksum that does not match) makes the whole file
// unusable: it is kept aside as "preferences.json.corrupt-<timestamp>" and the
// previous good record, "preferences.json.previous", loads in its place (when that
// cannot be used either, the store starts empty).
//
// Sets change memory only. FlushIfDirty() writes once when something changed (the
// engine calls it at the end of every frame and at quit); a write that fails keeps
// the values and stays dirty, so the next call tries again. Main thread only.
#include "engine/store/StoreFile.h"

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class PreferenceStore {
public:
    static constexpr const char* FileName = "preferences.json";

    // Loads the file now, creating the folder if needed.
    explicit PreferenceStore(const std::filesystem::path& dataFolder);
    // Writes what is still unsaved.
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0) const;
    // Setting the value a key already holds changes nothing. A key that is not
    // valid UTF-8 cannot go into the file: it is refused with a warning.
    void SetInt(const std::string& key, int value);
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
    void Load();

    StoreFile _file;
    std::map<std::string, int> _values;
    bool _dirty = false;
};

}  // namespace engine
