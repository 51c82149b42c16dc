/*
 * An address is checked, recorded, and only then opened or logged, so a refused one never shows up
 * in Opened(). The mutex guards just that list and is free again before SDL is called.
 */
#include "engine/services/DesktopUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

bool DesktopUrlOpener::IsPlainHttpsUrl(const std::string& url) {
    constexpr std::string_view scheme = "https://";
    if (url.size() <= scheme.size() || url.size() > 2000 || url.compare(0, scheme.size(), scheme) != 0) return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // Unsigned, so bytes from 0x80 up fail too and non-ASCII text has to arrive
        // percent-encoded.
        if (c <= 0x20 || c >= 0x7f || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' || c == '`') return false;
    }
    return true;
}

bool DesktopUrlOpener::OpenUrl(const std::string& url) {
    if (!IsPlainHttpsUrl(url)) {
        Log::Error("Refusing to open \"{0}\": only plain https addresses are opened", url);
        return false;
    }
    {
        std::lock_guard lock(_mutex);
        // Also keeps addresses that SDL then fails to open.
        _opened.push_back(url);
    }
    if (!_settings.GetBool("url.open")) {
        Log::Info("Would open {0} (url.open is false)", url);
        return true;
    }
    Log::Info("Opening {0}", url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error("The desktop could not open {0}: {1}", url, SDL_GetError());
        return false;
    }
    return true;
}

std::vector<std::string> DesktopUrlOpener::Opened() const {
    std::lock_guard lock(_mutex);
    return _opened;
}

}  // namespace engine
