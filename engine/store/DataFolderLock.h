#pragma once
// One data folder, one writer: a copy of the game holds the folder's lock
// file from before it reads any store until it ends. The operating system
// drops the lock when the holder ends in any way, killed included, so there
// is never anything to clean up. Taking it also makes the folder when it is
// missing and checks that files can be made in it.
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class DataFolderLock {
public:
    static constexpr const char* kFileName = "lock";

    enum class Outcome {
        Held,            // this process holds the folder
        HeldByAnother,   // a running process holds it
        Unusable,        // it cannot be made or written; `problem` says why
    };

    // The lock, or null with `outcome` (and `problem` when Unusable) set.
    static std::unique_ptr<DataFolderLock> Take(const std::filesystem::path& folder, Outcome& outcome,
                                                std::string& problem);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    const std::filesystem::path& Folder() const { return _folder; }

private:
    DataFolderLock(std::filesystem::path folder, int fd) : _folder(std::move(folder)), _fd(fd) {}

    std::filesystem::path _folder;
    int _fd = -1;
};

}  // namespace engine
