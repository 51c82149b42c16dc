#include "engine/store/StoreFile.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// A store is a handful of values; anything this large is not one of ours.
constexpr size_t MaxFileBytes = 16u * 1024u * 1024u;

std::string OsErrorText(int error) { return std::system_category().message(error); }

std::string UtcTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
    return text;
}

bool PathIsTaken(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found;
}

}  // namespace

StoreFile::StoreFile(const std::filesystem::path& folder, std::string_view fileName)
    : _folder(folder), _fileName(fileName), _path(folder / _fileName) {}

std::string StoreFile::TemporaryPrefix() const { return _fileName + ".tmp-"; }

void StoreFile::RemoveStaleTemporaries() const {
    std::error_code ec;
    const std::string prefix = TemporaryPrefix();
    for (std::filesystem::directory_iterator it(_folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with(prefix)) {
            std::error_code removeError;
            std::filesystem::remove(it->path(), removeError);
        }
    }
}

std::optional<std::string> StoreFile::Load() {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) Log::Error("Could not create the data folder {0}: {1}", _folder.string(), ec.message());
    RemoveStaleTemporaries();

    const int fd = open(_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        // A missing folder has already been reported above; a missing file is a first run.
        if (error == ENOENT || error == ENOTDIR) return std::nullopt;
        SetAside("unreadable: " + OsErrorText(error));
        return std::nullopt;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        SetAside("not a regular file");
        return std::nullopt;
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const int error = errno;
            close(fd);
            SetAside("unreadable: " + OsErrorText(error));
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
        if (content.size() > MaxFileBytes) {
            close(fd);
            SetAside(fmt::format("larger than {0} bytes", MaxFileBytes));
            return std::nullopt;
        }
    }
    close(fd);
    return content;
}

void StoreFile::SetAside(std::string_view reason) {
    const std::string base = _path.string() + ".corrupt-" + UtcTimestamp();
    std::string aside = base;
    for (int k = 1; PathIsTaken(aside); ++k) aside = base + "-" + std::to_string(k);
    if (std::rename(_path.c_str(), aside.c_str()) == 0) {
        Log::Warning("{0} is unusable ({1}); starting from defaults, the file is kept as {2}", _path.string(),
                     reason, aside);
    } else {
        Log::Error("{0} is unusable ({1}); starting from defaults, and it could not be kept aside ({2}), so the "
                   "next save replaces it",
                   _path.string(), reason, OsErrorText(errno));
    }
}

bool StoreFile::Fail(std::string_view step, int osError) {
    std::string message = fmt::format("Could not save {0}: {1}: {2}", _path.string(), step, OsErrorText(osError));
    if (message != _lastError)
        Log::Error("{0}", message);
    else
        Log::Debug("{0}", message);
    _lastError = std::move(message);
    return false;
}

bool StoreFile::Write(std::string_view content) {
    std::error_code ec;
    // The folder may have been removed while the app ran; a failure shows up below.
    std::filesystem::create_directories(_folder, ec);

    std::string name = (_folder / (TemporaryPrefix() + "XXXXXX")).string();
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return Fail("cannot create a temporary file", errno);

    auto abandon = [&](std::string_view step, int error, bool open) {
        if (open) close(fd);
        unlink(name.c_str());
        return Fail(step, error);
    };
    for (size_t done = 0; done < content.size();) {
        const ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return abandon("cannot write the temporary file", errno, true);
        done += static_cast<size_t>(n);
    }
    // The data must be on disk before the rename makes it the file, or a power cut
    // could leave a renamed but empty file.
    if (fsync(fd) != 0) return abandon("cannot sync the temporary file", errno, true);
    if (close(fd) != 0) return abandon("cannot close the temporary file", errno, false);
    if (std::rename(name.c_str(), _path.c_str()) != 0) return abandon("cannot replace the file", errno, false);

    // Makes the rename itself durable.
    const int folderFd = open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return Fail("cannot open the folder to sync it", errno);
    const int syncResult = fsync(folderFd);
    const int syncError = errno;
    close(folderFd);
    // Some file systems cannot sync a folder; the rename is as durable there as it gets.
    if (syncResult != 0 && syncError != EINVAL && syncError != ENOTSUP) return Fail("cannot sync the folder", syncError);

    ++_writeCount;
    _lastError.clear();
    return true;
}

bool StoreFile::IsStorableText(std::string_view text) {
    try {
        (void)nlohmann::json(std::string(text)).dump();
        return true;
    } catch (const nlohmann::json::type_error&) {
        return false;
    }
}

}  // namespace engine
