/*
 * Puts a full-screen advert together from UI objects in code and moves it along by the clock. Open
 * stores the plan and the start time, Build lays out the card and keeps references to the parts
 * that change, and Refresh brings those up to date, once straight away and then from OnFrame.
 * Refresh sets two flags, one for closing and one for the reward, and nothing clears them again.
 * Close and Dismiss both end the advert by setting _closed, which stops further refreshes, and
 * destroying the owner.
 */
#include "engine/services/HouseAdvert.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/ServiceUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {
// The artwork: a small voxel target in the game's bright colours.
constexpr Color kVoxelColours[] = {
    {0, 0, 0, 0}, {1.0f, 0.78f, 0.24f}, {0.24f, 0.83f, 0.48f}, {0.24f, 0.55f, 1.0f}, {0.70f, 0.42f, 1.0f},
};
// Each cell is an index into kVoxelColours, so values have to stay within 0 to 4; 0 leaves the
// cell empty.
constexpr int kArt[7][7] = {
    {0, 0, 1, 1, 1, 0, 0}, {0, 1, 2, 2, 2, 1, 0}, {1, 2, 3, 3, 3, 2, 1}, {1, 2, 3, 4, 3, 2, 1},
    {1, 2, 3, 3, 3, 2, 1}, {0, 1, 2, 2, 2, 1, 0}, {0, 0, 1, 1, 1, 0, 0},
};
}  // namespace

namespace {
// Holds plain pointers, so an advert has to take itself out before its memory goes. Insertion
// order is the order Showing searches in.
std::vector<HouseAdvert*>& Up() {
    static std::vector<HouseAdvert*> adverts;
    return adverts;
}
}  // namespace

HouseAdvert* HouseAdvert::Showing() {
    for (HouseAdvert* a : Up())
        if (a->Enabled()) return a;
    return nullptr;
}

void HouseAdvert::OnActivate() {
    // A repeated activation must not list the advert twice or move it back in the order.
    if (std::find(Up().begin(), Up().end(), this) == Up().end()) Up().push_back(this);
}

void HouseAdvert::OnDeactivate() { std::erase(Up(), this); }

// Erasing a pointer that is not listed does nothing, so this may follow OnDeactivate, and it
// covers a destruction that came without one.
HouseAdvert::~HouseAdvert() { std::erase(Up(), this); }

HouseAdvert& HouseAdvert::Open(const HouseAdvertPlan& plan) {
    SceneObject& root = ServiceUi::Root("HouseAdvert", ServiceUi::kFullScreenSortOrder);
    HouseAdvert& advert = root.AddComponent<HouseAdvert>();
    advert._plan = plan;
    advert._openedAt = Engine::Get().UnscaledTime();
    // Build has to come before Refresh, which writes through the references Build fills in.
    advert.Build();
    advert.Refresh();
    return advert;
}

void HouseAdvert::Build() {
    SceneObject& root = Owner();
    // The backdrop catches every press that misses the card.
    _backdrop = ServiceUi::Backdrop("HouseAdvertBackdrop", ServiceUi::kFullScreenSortOrder, Color(0.02f, 0.03f, 0.08f, 0.92f));

    SceneObject& card = ServiceUi::Rect(root, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {900, 1380});
    Image& cardImage = ServiceUi::AddImage(card, ServiceUi::kPanel, 48);
    cardImage.outlineWidth = 6;
    cardImage.outlineColor = Color(1, 1, 1, 0.25f);
    cardImage.shadowColor = Color(0, 0, 0, 0.5f);
    Button& cardButton = card.AddComponent<Button>();
    cardButton.pressedScale = 0.98f;
    cardButton.AddClickHandler([this] {
        // A press that arrives after Close or Dismiss is not reported.
        if (!_closed && onClicked) onClicked();
    });

    SceneObject& badge = ServiceUi::Rect(card, "Badge", {0, 1}, {0, 1}, {0, 1}, {48, -48}, {200, 72});
    ServiceUi::AddImage(badge, ServiceUi::kBadge, 36);
    ServiceUi::AddText(ServiceUi::Fill(badge, "Label"), "AD", 44);

    ServiceUi::AddText(ServiceUi::Rect(card, "Format", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150}, {800, 90}),
                       AdFormatTitle(_plan.format), 72);
    Text& title = ServiceUi::AddText(ServiceUi::Rect(card, "Title", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -260}, {820, 110}),
                                     "VOXEL CANNON", 96, Color(1.0f, 0.78f, 0.24f));
    title.wrap = false;
    title.shrinkToFit = true;

    SceneObject& art = ServiceUi::Rect(card, "Art", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -10}, {490, 490});
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const int c = kArt[y][x];
            if (c == 0) continue;
            // A cell is 70 units wide, so seven fill the 490 of Art. The 62-unit square is set in
            // by 4, which leaves 4 on its far side: column 6 runs from 6 * 70 + 4 = 424 to 486.
            SceneObject& v = ServiceUi::Rect(art, "Voxel", {0, 0}, {0, 0}, {0, 0}, {x * 70.0f + 4, y * 70.0f + 4}, {62, 62});
            Image& image = ServiceUi::AddImage(v, kVoxelColours[c], 12);
            image.raycastTarget = false;
        }

    const char* line = _plan.format == AdFormat::Rewarded ? "Watch to the end for your reward" : "Break every colour!";
    Text& tagline = ServiceUi::AddText(ServiceUi::Rect(card, "Tagline", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 330}, {820, 80}), line, 48);
    tagline.wrap = false;
    tagline.shrinkToFit = true;

    SceneObject& play = ServiceUi::Rect(card, "Play", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 150}, {640, 150});
    Image& playImage = ServiceUi::AddImage(play, ServiceUi::kPrimary, 48);
    playImage.raycastTarget = false;  // the card takes the click
    ServiceUi::AddText(ServiceUi::Fill(play, "Label"), "PLAY NOW", 60);

    std::string footer = "House advert · " + _plan.unitId;
    if (_plan.testMode) footer = "Test advert · " + _plan.unitId;
    ServiceUi::AddText(ServiceUi::Rect(card, "Unit", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 48}, {820, 56}), footer, 32,
                       Color(1, 1, 1, 0.7f));

    SceneObject& timer = ServiceUi::Rect(card, "Countdown", {1, 1}, {1, 1}, {1, 1}, {-40, -40}, {112, 112});
    Image& ring = ServiceUi::AddImage(timer, Color(0, 0, 0, 0.45f), 56);
    ring.outlineWidth = 6;
    ring.outlineColor = Color(1, 1, 1, 0.8f);
    ring.raycastTarget = false;
    // Refresh finds the ring as the parent of this text's owner, so the text has to stay on a
    // direct child of the ring.
    _countdown = ServiceUi::AddText(ServiceUi::Fill(timer, "Seconds"), "", 56);

    _status = ServiceUi::AddText(ServiceUi::Rect(card, "Status", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -370}, {820, 60}),
                                 "", 40, Color(1, 1, 1, 0.85f));

    // Outside the card (its own button), at the top right of the window.
    SceneObject& close = ServiceUi::Rect(root, "Close", {1, 1}, {1, 1}, {1, 1}, {-48, -48}, {128, 128});
    Image& closeImage = ServiceUi::AddImage(close, Color(1, 1, 1, 0.95f), 64);
    closeImage.shadowColor = Color(0, 0, 0, 0.4f);
    close.AddComponent<Button>().AddClickHandler([this] { Close(); });
    ServiceUi::AddText(ServiceUi::Fill(close, "Label"), "X", 64, Color(0.1f, 0.1f, 0.18f)).outlineWidth = 0;
    // Stays hidden until Refresh sets _canClose; up to then CloseButton returns null.
    close.SetActive(false);
    _close = close;
}

// Counts to the reward first and to closing afterwards. With the default 5 and 10 seconds, a
// rewarded advert at 6 seconds can already be closed but still gives 4, the time to its reward. If
// closing came at 15 instead, it would give 5 at the moment the reward is earned.
float HouseAdvert::SecondsLeft() const {
    const double elapsed = Engine::Get().UnscaledTime() - _openedAt;
    double target = _plan.closeAfterSeconds;
    if (_plan.format == AdFormat::Rewarded && !_rewardEarned) target = _plan.rewardAfterSeconds;
    if (_canClose && (_plan.format != AdFormat::Rewarded || _rewardEarned)) return 0;
    return static_cast<float>(std::max(0.0, target - elapsed));
}

Button* HouseAdvert::CloseButton() const {
    SceneObject* close = _close.Get();
    return close && close->ActiveSelf() ? close->GetComponent<Button>() : nullptr;
}

void HouseAdvert::Refresh() {
    const double elapsed = Engine::Get().UnscaledTime() - _openedAt;
    // The small margin lets a time that rounding left just under the limit count as reached,
    // instead of one frame later.
    if (!_canClose && elapsed + 1e-6 >= _plan.closeAfterSeconds) {
        _canClose = true;
        if (SceneObject* close = _close.Get()) close->SetActive(true);
    }
    if (_plan.format == AdFormat::Rewarded && !_rewardEarned && elapsed + 1e-6 >= _plan.rewardAfterSeconds) {
        // Set before the callback runs, so that the reward is reported once even if the callback
        // leads back here.
        _rewardEarned = true;
        if (onRewardEarned) onRewardEarned();
    }
    // Rounds up, so 4.2 seconds left shows 5 and the display does not reach 0 while time remains.
    const int left = static_cast<int>(std::ceil(SecondsLeft()));
    if (Text* t = _countdown.Get()) {
        t->text = left > 0 ? std::to_string(left) : "";
        if (SceneObject* ring = t->Owner().Parent()) ring->SetActive(left > 0);
    }
    if (Text* s = _status.Get()) {
        if (_plan.format == AdFormat::Rewarded)
            s->text = _rewardEarned ? "Reward earned!" : "Reward in " + std::to_string(left) + " s";
        else
            s->text = _canClose ? "" : "You can close this in " + std::to_string(left) + " s";
    }
}

void HouseAdvert::OnDestroyed() {
    if (SceneObject* backdrop = _backdrop.Get()) backdrop->Destroy();
}

void HouseAdvert::OnFrame() {
    if (!_closed) Refresh();
}

// Does nothing before _canClose or on a second call, so onClosed runs at most once. A rewarded
// advert closed before its reward time earns nothing, because OnFrame no longer refreshes it.
void HouseAdvert::Close() {
    if (_closed || !_canClose) return;
    _closed = true;
    Owner().Destroy();
    // This member is read after Destroy, so the order relies on Destroy leaving the component
    // alive until the call returns.
    if (onClosed) onClosed();
}

// Unlike Close, this does not wait for _canClose.
void HouseAdvert::Dismiss() {
    if (_closed) return;
    _closed = true;
    Owner().Destroy();
}

}  // namespace engine
