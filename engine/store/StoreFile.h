#pragma once
// The disk side shared by the stores: one file in the data folder, replaced as a
// whole so that a crash at any moment leaves either the old or the new content,
// with the content it replaced kept beside it as "<name>.previous".
//
// A file holds one JSON object of values, written with a checksum of them:
//
//     {
//       "checksum": "crc32:1c291ca3",
//       "values": { ... }
//     }
//
// The checksum is taken over the values as the file's reader sees them (their
// compact JSON text), so a cut-short or bit-flipped file never loads with other
// values. Files of the earlier form, the values object alone without a checksum,
// are read as they are and written in the new form at the next save.
#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StoreFile {
public:
    StoreFile(const std::filesystem::path& folder, std::string_view fileName);

    const std::filesystem::path& Path() const { return _path; }
    std::filesystem::path PreviousPath() const;

    // Takes the values object of a file; returns an empty string when it took them,
    // else what is wrong with them (and keeps nothing of them).
    using ValuesReader = std::function<std::string(const nlohmann::json& values)>;

    // Creates the folder if needed, removes temporary files that a crash in the
    // middle of a write left behind, and hands the file's values to `read`. A file
    // that is missing is a first run (silent). One that cannot be used (not a
    // regular file, unreadable, not JSON, a checksum that does not match, values
    // `read` refuses) is set aside with a warning naming it, and the previous file
    // is read in its place; when neither can be used the store starts empty.
    void Load(const ValuesReader& read);

    // Writes the values with their checksum: a temporary file in the same folder,
    // synced, then the current file becomes the previous one and the temporary
    // file is renamed over it, and the folder synced. On failure the files stay as
    // they were and an error naming the file and the OS error is logged (once
    // while the same error repeats, since the caller retries every frame).
    bool Write(const nlohmann::json& values);

    // Successful writes since construction; lets tests count disk writes.
    int WriteCount() const { return _writeCount; }

    // Whether text can go into a JSON file: keys and strings must be valid UTF-8.
    static bool IsStorableText(std::string_view text);

    // The file's text for these values: what Write() puts on disk.
    static std::string Serialise(const nlohmann::json& values);

private:
    enum class Outcome { Missing, Loaded, Unusable };
    Outcome TryLoad(const std::filesystem::path& path, const ValuesReader& read, std::string& problem) const;
    std::optional<std::string> SetAside(const std::filesystem::path& path, std::string_view reason) const;
    bool Fail(std::string_view step, int osError);
    void KeepCurrentAsPrevious() const;
    void RemoveStaleTemporaries() const;
    std::string TemporaryPrefix() const;

    std::filesystem::path _folder;
    std::string _fileName;
    std::filesystem::path _path;
    std::string _lastError;
    int _writeCount = 0;
    // The current file could not be used nor set aside: it must not become the previous one.
    bool _currentIsBad = false;
};

}  // namespace engine
