#pragma once
// The desktop review service. "review.result" decides how a request ends:
// success (review information comes back), no_info (success without it),
// error (an error code), or throw (making the client throws). Replies come
// on the service's thread after "review.latency_ms"; a launched flow is an
// in-window rating dialog.
#include <memory>

#include "engine/services/ReviewService.h"
#include "engine/services/ServiceWorker.h"
#include "engine/services/StoppableService.h"

namespace engine {

class ServiceSettings;

class DesktopReviewService final : public ReviewService,
                                   public StoppableService,
                                   public std::enable_shared_from_this<DesktopReviewService> {
public:
    explicit DesktopReviewService(ServiceSettings& settings);
    ~DesktopReviewService() override;

    std::unique_ptr<ReviewClient> CreateClient() override;

    ServiceSettings& Settings() { return _settings; }
    ServiceWorker& Worker() { return _worker; }
    void WaitIdle() { _worker.WaitIdle(); }
    void StopService() override { _worker.Stop(); }

private:
    ServiceSettings& _settings;
    ServiceWorker _worker{"review service"};
};

}  // namespace engine
