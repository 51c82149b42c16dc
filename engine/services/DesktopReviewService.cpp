/*
 * Simulates a store review in three steps: the service creates a client, the client requests a
 * review info, and launching with that info opens a dialog. Settings choose how the first two
 * steps end. Callbacks are posted to the service's worker, and clients hold the service weakly, so
 * they may outlive it.
 */
#include "engine/services/DesktopReviewService.h"

#include <stdexcept>

#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/ServiceDialog.h"
#include "engine/services/ServiceSettings.h"

namespace engine {

namespace {

class DesktopReviewClient final : public ReviewClient {
public:
    explicit DesktopReviewClient(std::weak_ptr<DesktopReviewService> service) : _service(std::move(service)) {}

    void RequestReviewFlow(RequestCallback onDone) override {
        auto service = _service.lock();
        // A missing service is reported by an exception here, whereas LaunchReviewFlow just loses
        // its reply.
        if (!service) throw std::runtime_error("The review service has shut down");
        if (MainThreadDispatcher::IsMainThread()) MainThreadDispatcher::Instance();
        // Result and delay are read now, so changing the settings does not affect a request under
        // way.
        const std::string result = service->Settings().GetString("review.result");
        const auto delay = std::chrono::milliseconds(service->Settings().GetInt("review.latency_ms"));
        service->Worker().Post(
            [result, onDone = std::move(onDone)] {
                if (!onDone) return;
                // "success" brings an info, "no_info" brings NoError with a null info, and other
                // text brings ErrorNetwork. Callers must therefore check the pointer as well as
                // the code.
                if (result == "success") onDone(ReviewErrorCode::NoError, std::make_shared<ReviewInfo>(ReviewInfo{"house-review"}));
                else if (result == "no_info") onDone(ReviewErrorCode::NoError, nullptr);
                else onDone(ReviewErrorCode::ErrorNetwork, nullptr);
            },
            delay);
    }

    void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void(ReviewErrorCode)> onDone) override {
        auto open = [service = _service, info, onDone = std::move(onDone)] {
            // A null info, as "no_info" delivers, ends in ErrorInternal without opening a dialog.
            if (!info) {
                if (auto s = service.lock(); s && onDone) s->Worker().Post([onDone] { onDone(ReviewErrorCode::ErrorInternal); });
                return;
            }
            ServiceDialogPlan plan;
            plan.name = "ReviewFlow";
            plan.title = "Enjoying Voxel Cannon?";
            plan.message = "Rate it in the store: your review helps other players find the game.";
            plan.choices = {"\u2605\u2605\u2605\u2605\u2605  Rate", "Not now"};
            // The choice is ignored: "Rate" and "Not now" both reply NoError, so the caller cannot
            // tell whether the user agreed to rate.
            ServiceDialog::Open(plan, [service, onDone](int) {
                if (auto s = service.lock(); s && onDone) s->Worker().Post([onDone] { onDone(ReviewErrorCode::NoError); });
            });
        };
        if (MainThreadDispatcher::IsMainThread()) open();
        else MainThreadDispatcher::Enqueue(std::move(open));
    }

private:
    std::weak_ptr<DesktopReviewService> _service;
};

}  // namespace

DesktopReviewService::DesktopReviewService(ServiceSettings& settings) : _settings(settings) {}

DesktopReviewService::~DesktopReviewService() { _worker.Stop(); }

// The service must be owned by a shared_ptr: otherwise weak_from_this is empty and the client's
// requests throw. The "throw" result is tested only here, so a client made earlier answers it with
// ErrorNetwork.
std::unique_ptr<ReviewClient> DesktopReviewService::CreateClient() {
    if (_settings.GetString("review.result") == "throw")
        throw std::runtime_error("The store's review service is not available (review.result=throw)");
    return std::make_unique<DesktopReviewClient>(weak_from_this());
}

}  // namespace engine
