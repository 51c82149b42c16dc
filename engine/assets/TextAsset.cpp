/*
 * Loads a file's raw bytes into a string and wraps them in a shared asset; ReadFile adds the log
 * message to ReadAll's plain true or false.
 */
#include "engine/assets/TextAsset.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace engine {

bool TextAsset::ReadAll(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    // An empty file sets the fail flag on the buffer, not on the stream tested here, so it
    // succeeds with an empty string.
    if (in.bad()) return false;
    out = std::move(buffer).str();
    return true;
}

std::shared_ptr<TextAsset> TextAsset::ReadFile(const std::filesystem::path& file, const std::string& displayName) {
    std::string text;
    if (!ReadAll(file, text)) {
        Log::Error("{0}: cannot be read", displayName);
        return nullptr;
    }
    return std::make_shared<TextAsset>(std::move(text));
}

}  // namespace engine
