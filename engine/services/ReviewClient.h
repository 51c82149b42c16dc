#pragma once
// The in-app review service of the app store: one client per request.
// RequestReviewFlow completes on the service's thread with an error code and,
// on success, the review information that LaunchReviewFlow needs.
#include <functional>
#include <memory>
#include <string>

namespace engine {

// NoError is the value that means success.
enum class ReviewErrorCode { NoError = 0, ErrorStoreNotFound, ErrorNetwork, ErrorInternal };

// What the review flow needs to be launched; opaque to the game.
struct ReviewInfo {
    std::string token;
};

class ReviewClient {
public:
    using RequestCallback = std::function<void(ReviewErrorCode code, std::shared_ptr<ReviewInfo> info)>;

    virtual ~ReviewClient() = default;
    // May throw std::runtime_error when the service cannot be reached.
    virtual void RequestReviewFlow(RequestCallback onDone) = 0;
    // Shows the review dialog; its outcome is reported to `onDone` only.
    virtual void LaunchReviewFlow(std::shared_ptr<ReviewInfo> info, std::function<void(ReviewErrorCode)> onDone = {}) = 0;
};

}  // namespace engine
