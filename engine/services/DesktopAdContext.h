#pragma once
// What the desktop ad client shares with the adverts and banner views it
// made: the settings, the client's thread and the fill draws. The client
// stops the thread when it goes; adverts that outlive it post nothing.
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>

#include "engine/services/AdTypes.h"
#include "engine/services/ServiceSettings.h"
#include "engine/services/ServiceWorker.h"

namespace engine {

class DesktopAdContext {
public:
    explicit DesktopAdContext(ServiceSettings& settings);

    ServiceSettings& Settings() { return _settings; }
    ServiceWorker& Worker() { return _worker; }
    void Post(std::function<void()> task, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        _worker.Post(std::move(task), delay);
    }
    std::chrono::milliseconds Latency() const;
    // The error a load of `format` ends with now, or none when it fills:
    // adverts turned off, an injected failure (which it uses up), or no fill.
    std::optional<AdError> LoadOutcome(AdFormat format);
    // An injected failure to open, used up; none when the show may go on.
    std::optional<AdError> ShowOutcome(AdFormat format);
    ResponseInfo NextResponse(AdFormat format);
    AdValue PaidValue() const;
    bool TestMode() const { return _settings.GetBool("ads.test"); }

private:
    // Uses up one of the failures injected under `name`; true when there was one.
    bool TakeInjected(const std::string& name);

    ServiceSettings& _settings;
    std::mutex _mutex;  // the draws and the injected counters
    std::mt19937 _random;
    int _seed = -1;
    int _responses = 0;
    ServiceWorker _worker{"ad client"};
};

}  // namespace engine
