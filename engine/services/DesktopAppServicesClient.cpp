/*
 * Answers the dependency check from the settings and hands out the default app handle. The status
 * is settled while the caller waits; only the reply goes through the worker, so a setting changed
 * during the delay does not alter it.
 */
#include "engine/services/DesktopAppServicesClient.h"

#include "engine/services/ServiceSettings.h"

namespace engine {

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the listed enumerators, such as a cast integer.
    return "UnavailableOther";
}

void DesktopAppServicesClient::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onResult) {
    const std::string s = _settings.GetString("deps.status");
    // Stays in force for text that matches none of the four names below; the invalid, permission
    // and update-required statuses cannot be chosen through the setting.
    DependencyStatus status = DependencyStatus::UnavailableOther;
    if (s == "available") status = DependencyStatus::Available;
    else if (s == "missing") status = DependencyStatus::UnavailableMissing;
    else if (s == "disabled") status = DependencyStatus::UnavailableDisabled;
    else if (s == "updating") status = DependencyStatus::UnavailableUpdating;
    // The task holds the status and the callback but not this object, so running it touches no
    // member.
    _worker.Post([status, onResult = std::move(onResult)] {
        if (onResult) onResult(status);
    }, std::chrono::milliseconds(_settings.GetInt("deps.latency_ms")));
}

// Builds a new handle per call, so a later call picks up a changed "app.id", while handles given
// out earlier keep their own.
std::shared_ptr<AppHandle> DesktopAppServicesClient::DefaultApp() {
    return std::make_shared<AppHandle>(AppHandle{"[DEFAULT]", _settings.GetString("app.id")});
}

}  // namespace engine
