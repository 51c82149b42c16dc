#pragma once
// The desktop app-services client: the dependency check answers on its own
// thread after "deps.latency_ms" with the status "deps.status" names.
#include <memory>

#include "engine/services/AppServicesClient.h"
#include "engine/services/ServiceWorker.h"
#include "engine/services/StoppableService.h"

namespace engine {

class ServiceSettings;

class DesktopAppServicesClient final : public AppServicesClient, public StoppableService {
public:
    explicit DesktopAppServicesClient(ServiceSettings& settings) : _settings(settings) {}
    ~DesktopAppServicesClient() override { _worker.Stop(); }

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult) override;
    std::shared_ptr<AppHandle> DefaultApp() override;
    void WaitIdle() { _worker.WaitIdle(); }
    void StopService() override { _worker.Stop(); }

private:
    ServiceSettings& _settings;
    ServiceWorker _worker{"app services"};
};

}  // namespace engine
