#include "engine/store/StoreFile.h"

#include "engine/core/Log.h"
#include "engine/store/JsonFileReader.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace engine {

namespace {

// A store is a handful of values; anything this large is not one of ours.
constexpr size_t MaxFileBytes = 16u * 1024u * 1024u;
constexpr std::string_view ChecksumPrefix = "crc32:";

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

std::string Checksum(const nlohmann::json& values) {
    const std::string text = values.dump();
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(text.data()),
                            static_cast<uInt>(text.size()));
    return fmt::format("{0}{1:08x}", ChecksumPrefix, static_cast<unsigned long>(crc));
}

}  // namespace

StoreFile::StoreFile(const std::filesystem::path& folder, std::string_view fileName)
    : _folder(folder), _fileName(fileName), _path(folder / _fileName) {}

std::filesystem::path StoreFile::PreviousPath() const { return _folder / (_fileName + ".previous"); }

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

StoreFile::Outcome StoreFile::TryLoad(const std::filesystem::path& path, const ValuesReader& read,
                                      std::string& problem) const {
    const std::optional<std::string> text = JsonFileReader::ReadRegularFile(path, MaxFileBytes, problem);
    if (!text) return problem.empty() ? Outcome::Missing : Outcome::Unusable;
    nlohmann::json document;
    if (!JsonFileReader::Parse(*text, JsonFileReader::kDefaultMaxDepth, document, problem)) return Outcome::Unusable;
    if (!document.is_object()) {
        problem = "not a JSON object";
        return Outcome::Unusable;
    }
    const nlohmann::json* values = &document;
    // A string "checksum" marks the current form: in the earlier one every member
    // is a value of the store, never a string.
    const auto checksum = document.find("checksum");
    if (checksum != document.end() && checksum->is_string()) {
        const auto inner = document.find("values");
        if (document.size() != 2 || inner == document.end() || !inner->is_object()) {
            problem = "a checksum without a values object";
            return Outcome::Unusable;
        }
        if (checksum->get<std::string>() != Checksum(*inner)) {
            problem = "its checksum does not match: the file is damaged or cut short";
            return Outcome::Unusable;
        }
        values = &*inner;
    }
    try {
        problem = read(*values);
    } catch (const nlohmann::json::exception& e) {
        // A reader that took a value of the wrong type for its own: the file is
        // not one of ours, which is no reason to stop the program.
        problem = fmt::format("a value of the wrong type ({0})", e.what());
    }
    return problem.empty() ? Outcome::Loaded : Outcome::Unusable;
}

void StoreFile::Load(const ValuesReader& read) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (ec) Log::Error("Could not create the data folder {0}: {1}", _folder.string(), ec.message());
    RemoveStaleTemporaries();

    std::string problem;
    const Outcome current = TryLoad(_path, read, problem);
    if (current == Outcome::Loaded) return;
    std::optional<std::string> aside;
    const std::string currentProblem = problem;
    if (current == Outcome::Unusable) aside = SetAside(_path, currentProblem);
    _currentIsBad = current == Outcome::Unusable && !aside;

    const std::filesystem::path previous = PreviousPath();
    problem.clear();
    const Outcome fallback = TryLoad(previous, read, problem);
    const std::string keptAs = aside ? "kept as " + *aside : "it could not be kept aside, so the next save replaces it";
    if (fallback == Outcome::Loaded) {
        if (current == Outcome::Unusable)
            Log::Warning("{0} is unusable ({1}); {2}; loaded the previous good record from {3}", _path.string(),
                         currentProblem, keptAs, previous.string());
        else
            Log::Warning("{0} is missing; loaded the previous record from {1}", _path.string(), previous.string());
        return;
    }
    std::optional<std::string> previousAside;
    if (fallback == Outcome::Unusable) previousAside = SetAside(previous, problem);
    if (current == Outcome::Unusable)
        Log::Warning("{0} is unusable ({1}); {2}; starting from defaults", _path.string(), currentProblem, keptAs);
    if (fallback == Outcome::Unusable)
        Log::Warning("{0} is unusable too ({1}); {2}", previous.string(), problem,
                     previousAside ? "kept as " + *previousAside : "it could not be kept aside");
}

std::optional<std::string> StoreFile::SetAside(const std::filesystem::path& path, std::string_view reason) const {
    const std::string base = path.string() + ".corrupt-" + UtcTimestamp();
    std::string aside = base;
    for (int k = 1; PathIsTaken(aside); ++k) aside = base + "-" + std::to_string(k);
    if (std::rename(path.c_str(), aside.c_str()) == 0) return aside;
    Log::Error("{0} is unusable ({1}) and could not be kept aside: {2}", path.string(), reason, OsErrorText(errno));
    return std::nullopt;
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

// The current file is either one this store loaded or wrote, or missing (a file
// that could not be used has been set aside), so it is the previous good record.
// A hard link keeps it in place until the new file replaces it; where the file
// system has none, it is moved, and a load in between finds the previous file.
void StoreFile::KeepCurrentAsPrevious() const {
    const std::string link = (_folder / (TemporaryPrefix() + "previous")).string();
    const std::filesystem::path previous = PreviousPath();
    unlink(link.c_str());
    if (::link(_path.c_str(), link.c_str()) == 0) {
        if (std::rename(link.c_str(), previous.c_str()) != 0) unlink(link.c_str());
        return;
    }
    if (errno == ENOENT) return;
    std::rename(_path.c_str(), previous.c_str());
}

std::string StoreFile::Serialise(const nlohmann::json& values) {
    nlohmann::json document = nlohmann::json::object();
    document["checksum"] = Checksum(values);
    document["values"] = values;
    return document.dump(2) + "\n";
}

bool StoreFile::Write(const nlohmann::json& values) {
    const std::string content = Serialise(values);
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
    if (!_currentIsBad) KeepCurrentAsPrevious();
    if (std::rename(name.c_str(), _path.c_str()) != 0) return abandon("cannot replace the file", errno, false);

    // Makes the renames themselves durable.
    const int folderFd = open(_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) return Fail("cannot open the folder to sync it", errno);
    const int syncResult = fsync(folderFd);
    const int syncError = errno;
    close(folderFd);
    // Some file systems cannot sync a folder; the rename is as durable there as it gets.
    if (syncResult != 0 && syncError != EINVAL && syncError != ENOTSUP) return Fail("cannot sync the folder", syncError);

    ++_writeCount;
#ifdef __EMSCRIPTEN__
    // In a browser the folder is a copy of the page's stored data; the page
    // writes it back (coalescing a burst of writes into one).
    EM_ASM({ if (Module.vcSaveData) Module.vcSaveData(); });
#endif
    _currentIsBad = false;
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
