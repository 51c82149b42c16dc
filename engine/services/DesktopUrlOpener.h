#pragma once
// Opens https addresses in the desktop's browser through SDL, or only logs
// them when "url.open" is false. Addresses with spaces, quotes or control
// characters are refused, so nothing but a plain address reaches the
// desktop's opener.
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/UrlOpener.h"

namespace engine {

class ServiceSettings;

class DesktopUrlOpener final : public UrlOpener {
public:
    explicit DesktopUrlOpener(ServiceSettings& settings) : _settings(settings) {}
    bool OpenUrl(const std::string& url) override;
    // Every address accepted so far, in order.
    std::vector<std::string> Opened() const;
    static bool IsPlainHttpsUrl(const std::string& url);

private:
    ServiceSettings& _settings;
    mutable std::mutex _mutex;
    std::vector<std::string> _opened;
};

}  // namespace engine
