#pragma once
// The disk side shared by the stores: one file in the data folder, replaced as a
// whole so that a crash at any moment leaves either the old or the new content.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class StoreFile {
public:
    StoreFile(const std::filesystem::path& folder, std::string_view fileName);

    const std::filesystem::path& Path() const { return _path; }

    // Creates the folder if needed and removes temporary files that a crash in the
    // middle of a write left behind. Returns the file's bytes, or nothing when it
    // is missing (silently) or unreadable (set aside, with a warning).
    std::optional<std::string> Load();

    // For content the caller cannot use: logs a warning naming the file and the
    // reason, then renames it to "<name>.corrupt-<UTC timestamp>[-k]" so the next
    // write does not destroy it.
    void SetAside(std::string_view reason);

    // Writes a temporary file in the same folder, syncs it, renames it over the
    // file and syncs the folder. On failure the old file stays as it was and an
    // error naming the file and the OS error is logged (once while the same error
    // repeats, since the caller retries every frame).
    bool Write(std::string_view content);

    // Successful writes since construction; lets tests count disk writes.
    int WriteCount() const { return _writeCount; }

    // Whether text can go into a JSON file: keys and strings must be valid UTF-8.
    static bool IsStorableText(std::string_view text);

private:
    bool Fail(std::string_view step, int osError);
    void RemoveStaleTemporaries() const;
    std::string TemporaryPrefix() const;

    std::filesystem::path _folder;
    std::string _fileName;
    std::filesystem::path _path;
    std::string _lastError;
    int _writeCount = 0;
};

}  // namespace engine
