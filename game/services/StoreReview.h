#pragma once
// Asks the app store's in-app review service for a review when the player
// accepts the review prompt; falls back to opening the game's store page.
// The review service completes on its own thread; the completion is handled
// on the main thread in a later frame.
#include <memory>
#include <string>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/services/ReviewClient.h"

class StoreReview final : public engine::Component {
public:
    static constexpr const char* kTypeName = "StoreReview";
    static void DescribeFields(engine::ComponentTypeBuilder<StoreReview>& t);

    static constexpr const char* kReviewKey = "isReview";

    static engine::Ref<StoreReview> Instance;

    std::shared_ptr<engine::ReviewClient> _reviewManager;

    void OnCreate() override;
    void OnDestroyed() override;

    void LaunchReview();
    void OpenUrl();

    // The store page of the application named `identifier` on `host`, or ""
    // when either would change the address's shape (they come from settings).
    static std::string StorePageUrl(const std::string& host, const std::string& identifier);

private:
    void OnReviewFlowRequested(const std::shared_ptr<engine::ReviewClient>& client, engine::ReviewErrorCode code,
                               std::shared_ptr<engine::ReviewInfo> info);
};
