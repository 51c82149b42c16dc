#pragma once
// The application identifier and the store host from the settings "app.id"
// and "store.host" (placeholders of the project's own by default).
#include "engine/services/ApplicationInfo.h"

namespace engine {

class ServiceSettings;

class DesktopApplicationInfo final : public ApplicationInfo {
public:
    explicit DesktopApplicationInfo(ServiceSettings& settings) : _settings(settings) {}
    std::string Identifier() const override;
    std::string StoreHost() const override;

private:
    ServiceSettings& _settings;
};

}  // namespace engine
