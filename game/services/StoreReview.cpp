/*
 * Records that the player answered, then tries the in-app review and falls back to the store page.
 * LaunchReview creates a client and requests the flow; the reply is queued for
 * OnReviewFlowRequested, which launches the review with the returned info. An exception while
 * asking, an error code or a missing info each lead to OpenUrl instead. OpenUrl takes the host and
 * identifier from the application settings and opens nothing when StorePageUrl refuses them.
 */
#include "game/services/StoreReview.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/Services.h"
#include "engine/store/Stores.h"

engine::Ref<StoreReview> StoreReview::Instance;

void StoreReview::DescribeFields(engine::ComponentTypeBuilder<StoreReview>& t) {
    t.Method("LaunchReview", &StoreReview::LaunchReview).Method("OpenUrl", &StoreReview::OpenUrl);
}

void StoreReview::OnCreate() { Instance = this; }

void StoreReview::OnDestroyed() {
    // Cleared only while it still refers to this component, so a newer one that registered itself
    // in OnCreate stays registered.
    if (Instance.Get() == this) Instance.Reset();
}

void StoreReview::LaunchReview() {
    // First, so the prompt is not offered again whatever follows.
    if (engine::Stores::Exists()) engine::Stores::Saves().SetBool(kReviewKey, true);
    else engine::Log::Warning("No save store: the review answer is not kept.");

    engine::MainThreadDispatcher::Instance();  // runs the completion
    try {
        _reviewManager = engine::Services::Review().CreateClient();
        // Weak, so a pending completion does not by itself keep the client alive. _reviewManager
        // holds it, until another LaunchReview replaces it with a new client.
        const std::weak_ptr<engine::ReviewClient> client = _reviewManager;
        const engine::Ref<StoreReview> self = this;
        _reviewManager->RequestReviewFlow(
            [self, client](engine::ReviewErrorCode code, std::shared_ptr<engine::ReviewInfo> info) {
                engine::MainThreadDispatcher::Enqueue([self, client, code, info = std::move(info)] {
                    if (StoreReview* review = self.Get()) review->OnReviewFlowRequested(client.lock(), code, info);
                });
            });
    } catch (const std::exception& e) {
        OpenUrl();
        engine::Log::Info("{0}", e.what());
    }
}

void StoreReview::OnReviewFlowRequested(const std::shared_ptr<engine::ReviewClient>& client,
                                        engine::ReviewErrorCode code, std::shared_ptr<engine::ReviewInfo> info) {
    if (code != engine::ReviewErrorCode::NoError) {
        OpenUrl();
        return;
    }
    // A reply can report no error and still carry no info; without it there is nothing to launch,
    // so the store page opens.
    if (!info) {
        engine::Log::Info("playReviewInfo Null");
        OpenUrl();
        return;
    }
    engine::Log::Info("playReviewInfo Not Null!");
    // The client that asked, or the newest one when the player accepted again meanwhile.
    const std::shared_ptr<engine::ReviewClient>& launcher = client ? client : _reviewManager;
    if (launcher) launcher->LaunchReviewFlow(std::move(info));
}

namespace {

bool IsHostName(const std::string& s) {
    // The empty test comes first because front() on an empty string is undefined. A slash, colon,
    // space or question mark fails the character test, so the host cannot bring its own path, port
    // or query into the address.
    return !s.empty() && s.front() != '.' && s.front() != '-' && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    });
}

// A package name: dot-separated words of letters, digits and underscores.
bool IsPackageName(const std::string& s) {
    // "a.b_1" passes; "a..b", ".a" and "a." fail on their dots, and "a&b" fails on the character
    // that would begin another query parameter.
    return !s.empty() && s.front() != '.' && s.back() != '.' && s.find("..") == std::string::npos &&
           std::all_of(s.begin(), s.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
           });
}

}  // namespace

std::string StoreReview::StorePageUrl(const std::string& host, const std::string& identifier) {
    if (!IsHostName(host) || !IsPackageName(identifier)) return {};
    return "https://" + host + "/store/apps/details?id=" + identifier;
}

void StoreReview::OpenUrl() {
    engine::ApplicationInfo& app = engine::Services::Application();
    const std::string url = StorePageUrl(app.StoreHost(), app.Identifier());
    if (url.empty()) {
        engine::Log::Error("The store page address is malformed (store host \"{0}\", application \"{1}\"); not opened.",
                           app.StoreHost(), app.Identifier());
        return;
    }
    engine::Services::Urls().OpenUrl(url);
}
