/*
 * Loads a file into memory under a size limit and turns text into JSON under a nesting limit.
 * Failures come back as a short text in `problem` rather than as exceptions from the JSON library.
 * Reading and parsing are separate steps, so the caller passes the text from one to the other, and
 * Parse measures the depth before the library sees the text.
 */
#include "engine/store/JsonFileReader.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace engine {

namespace {

std::string OsErrorText(int error) { return std::system_category().message(error); }

}  // namespace

// A missing file gives no value and leaves `problem` untouched, while other failures fill it. Pass
// `problem` in empty to tell the two apart.
std::optional<std::string> JsonFileReader::ReadRegularFile(const std::filesystem::path& path, size_t maxBytes,
                                                           std::string& problem) {
    // Looked at before opening: opening a FIFO for reading waits for a writer.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        if (error != ENOENT && error != ENOTDIR) problem = "unreadable: " + OsErrorText(error);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        problem = "not a regular file";
        return std::nullopt;
    }
    // A file of exactly `maxBytes` is accepted. This early check spares reading a file already
    // known to be too large.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        problem = fmt::format("larger than {0} bytes", maxBytes);
        return std::nullopt;
    }
    // Non-blocking in case the path was swapped for a FIFO since the look.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        if (error != ENOENT) problem = "unreadable: " + OsErrorText(error);
        return std::nullopt;
    }
    // Asks the open descriptor, not the path, so the answer holds for the very file about to be
    // read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        problem = "not a regular file";
        return std::nullopt;
    }
    std::string content;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data arrived; try again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // The error text is made before close(), which may change errno.
            problem = "unreadable: " + OsErrorText(errno);
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
        // It may grow while being read.
        if (content.size() > maxBytes) {
            close(fd);
            problem = fmt::format("larger than {0} bytes", maxBytes);
            return std::nullopt;
        }
    }
    close(fd);
    return content;
}

// Counts open brackets outside strings without checking that they match: {"a":[1,"]"]} gives 2. It
// stops at the first level past `limit`, so with limit 2 the text [[[[ returns 3.
int JsonFileReader::NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket cannot take the depth below zero and hide later nesting; the
            // parser rejects such text itself.
            --depth;
        }
    }
    return deepest;
}

bool JsonFileReader::Parse(std::string_view text, int maxDepth, nlohmann::json& out, std::string& problem) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        problem = fmt::format("nested more than {0} levels deep", maxDepth);
        return false;
    }
    try {
        // `out` is assigned only once parsing has succeeded, so a failure leaves its old value.
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // This handler must come before the one for the base class, which would otherwise catch
        // syntax errors too.
        problem = fmt::format("not valid JSON, error at byte {0}", e.byte);
        return false;
    } catch (const nlohmann::json::exception& e) {
        // A number beyond the range of a double, for one.
        std::string what = e.what();
        // Without the library's "[json.exception.out_of_range.406] " prefix.
        if (const size_t end = what.find("] "); what.starts_with("[") && end != std::string::npos) what.erase(0, end + 2);
        // The library quotes the offending text; a long one is not echoed whole.
        if (what.size() > 120) what = what.substr(0, 117) + "...";
        problem = "not usable JSON: " + what;
        return false;
    }
    return true;
}

}  // namespace engine
