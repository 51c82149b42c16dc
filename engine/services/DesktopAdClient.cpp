/*
 * Answers ad requests by posting delayed jobs to the worker of a shared context. The three public
 * load calls differ only in the format they pass to Load, whose job asks the context for the
 * outcome and replies with either an error or a new advert. Banners are created directly on the
 * calling thread from the same context.
 */
#include "engine/services/DesktopAdClient.h"

#include "engine/services/DesktopAdContext.h"
#include "engine/services/DesktopBannerView.h"
#include "engine/services/DesktopFullScreenAd.h"
#include "engine/services/MainThreadDispatcher.h"

namespace engine {

DesktopAdClient::DesktopAdClient(ServiceSettings& settings)
    : _context(std::make_shared<DesktopAdContext>(settings)) {}

DesktopAdClient::~DesktopAdClient() {
    // Adverts that outlive the client find no context and post nothing.
    _context->Worker().Stop();
}

void DesktopAdClient::Initialize(InitCallback onDone) {
    _context->Post(
        [onDone = std::move(onDone)] {
            if (onDone) onDone(AdInitializationStatus{true, "house adverts ready"});
        },
        _context->Latency());
}

void DesktopAdClient::Load(AdFormat format, const std::string& unitId, LoadCallback onLoaded) {
    // Shows put their overlay up from the main thread's queue when needed.
    if (MainThreadDispatcher::IsMainThread()) MainThreadDispatcher::Instance();
    // Queued jobs and adverts hold the context weakly, so neither keeps it alive once the client
    // is gone; a job that can't lock it ends without a reply.
    std::weak_ptr<DesktopAdContext> weak = _context;
    _context->Post(
        [weak, format, unitId, onLoaded = std::move(onLoaded)] {
            auto context = weak.lock();
            if (!context || !onLoaded) return;
            // Decided when the job runs, after the latency, so a setting changed in between still
            // counts.
            if (std::optional<AdError> error = context->LoadOutcome(format)) {
                onLoaded(nullptr, error);
                return;
            }
            auto ad = std::make_shared<DesktopFullScreenAd>(weak, format, unitId, context->NextResponse(format));
            onLoaded(std::move(ad), std::nullopt);
        },
        _context->Latency());
}

void DesktopAdClient::LoadInterstitial(const std::string& unitId, const AdRequest&, LoadCallback onLoaded) {
    Load(AdFormat::Interstitial, unitId, std::move(onLoaded));
}
void DesktopAdClient::LoadRewarded(const std::string& unitId, const AdRequest&, LoadCallback onLoaded) {
    Load(AdFormat::Rewarded, unitId, std::move(onLoaded));
}
void DesktopAdClient::LoadAppOpen(const std::string& unitId, const AdRequest&, LoadCallback onLoaded) {
    Load(AdFormat::AppOpen, unitId, std::move(onLoaded));
}

std::shared_ptr<BannerView> DesktopAdClient::CreateBannerView(const std::string& unitId, AdSize size,
                                                              AdPosition position) {
    return std::make_shared<DesktopBannerView>(_context, unitId, size, position);
}

void DesktopAdClient::WaitIdle() { _context->Worker().WaitIdle(); }
// The destructor stops the worker again after this, so Stop has to accept repeated calls.
void DesktopAdClient::StopService() { _context->Worker().Stop(); }

}  // namespace engine
