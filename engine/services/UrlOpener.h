#pragma once
// Opens a web address in the system's browser (or the store app on a
// phone). Only https addresses are opened.
#include <string>

namespace engine {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // False, logged, when the address is refused or cannot be handed over.
    virtual bool OpenUrl(const std::string& url) = 0;
};

}  // namespace engine
