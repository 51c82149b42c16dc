#pragma once
// The app-services client, of which the game uses one thing: an
// asynchronous check that the services the app depends on are present,
// answered on a worker thread, and the default app handle once it passed.
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Available is the success status and the first value of the list.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdating,
    UnavailableUpdateRequired,
    UnavailableOther,
};

// "Available", "UnavailableMissing", ... (for log lines).
const char* DependencyStatusName(DependencyStatus status);

// The client's default app: a name and options, nothing the game reads.
struct AppHandle {
    std::string name = "[DEFAULT]";
    std::string applicationId;
};

class AppServicesClient {
public:
    virtual ~AppServicesClient() = default;
    // Starts the check; `onResult` runs once, on a worker thread.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult) = 0;
    // The default app; meaningful after a check reported Available.
    virtual std::shared_ptr<AppHandle> DefaultApp() = 0;
};

}  // namespace engine
