#include "game/ui/WinUI.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/AdManager.h"
#include "game/core/Managers.h"
#include "game/ui/Roulette.h"
#include "game/ui/UiLabels.h"

namespace {

// Within the screen first (its contents are hidden when it first runs),
// then among the active objects of the loaded scenes.
engine::SceneObject* Lookup(const engine::SceneObject& screen, const char* path) {
    if (engine::SceneObject* o = screen.Find(path)) return o;
    return engine::Engine::Get().Find(path);
}

}  // namespace

void WinUI::DescribeFields(engine::ComponentTypeBuilder<WinUI>& t) {
    t.Field("noThanks", &WinUI::noThanks)
        .Field("roulette", &WinUI::roulette)
        .Field("text", &WinUI::text)
        .Field("claimButtonText", &WinUI::claimButtonText)
        .Field("covers", &WinUI::covers);
    t.Method("OnClaimButtonClicked", &WinUI::OnClaimButtonClicked)
        .Method("OnNoThanksButtonClicked", &WinUI::OnNoThanksButtonClicked);
}

void WinUI::OnActivate() {
    Owner().SetChildrenActive(false);
    StartTask(ActivateWinUIAfterDelay(1.5f));
    StartTask(ShowClaimEveryFrame());
}

void WinUI::OnDeactivate() {
    SetBackdropAlpha(0.0f);
    ShowCovered(true);
}

void WinUI::ShowCovered(bool show) {
    // Its label only: the object stays active, so its counting goes on.
    if (engine::SceneObject* o = covers.Get())
        if (auto* label = o->GetComponent<engine::Text>()) label->SetEnabled(show);
}

void WinUI::OnFirstFrame() {
    // A reference bound in the scene wins; the search by name fills only what was left empty.
    if (!roulette) {
        engine::SceneObject* o = Lookup(Owner(), "Roulette");
        roulette = o ? o->GetComponent<Roulette>() : nullptr;
        if (!roulette) engine::Log::Error("WinUI: no \"Roulette\" with a Roulette");
    }
    if (!text) text = UiLabels::TextOn(Lookup(Owner(), "Reward/Money"), kTypeName);
    if (!claimButtonText) claimButtonText = UiLabels::TextOn(Lookup(Owner(), "Claim/Reward/Money"), kTypeName);
}

void WinUI::ShowClaim() { UiLabels::WriteNumber(claimButtonText, _reward * Advantage()); }

// In the task phase, after every frame hook: the roulette's hand has turned
// for this frame, so the label drawn is what a click before the next turn pays.
engine::FrameTask WinUI::ShowClaimEveryFrame() {
    for (;;) {
        ShowClaim();
        co_await engine::NextFrame{};
    }
}

engine::FrameTask WinUI::ActivateWinUIAfterDelay(float delay) {
    co_await engine::Seconds{delay};
    Owner().SetChildrenActive(true);
    ShowCovered(false);
    if (engine::SceneObject* o = noThanks.Get()) o->SetActive(false);
    _reward = Managers::Game().GetReward();
    UiLabels::Write(text, "+ " + std::to_string(_reward));
    ShowClaim();
    SetBackdropAlpha(kBackdropAlpha);
    StartTask(ActivateNoThanksAfterDelay(1.5f));
}

engine::FrameTask WinUI::ActivateNoThanksAfterDelay(float delay) {
    co_await engine::Seconds{delay};
    if (engine::SceneObject* o = noThanks.Get()) o->SetActive(true);
}

void WinUI::OnClaimButtonClicked() {
    AdManager::Instance().ShowRewardedAdForMoreMoney();
    GameManager& game = Managers::Game();
    game.GetMoney(Advantage() * _reward);
    game.LoadNextStage();
    Owner().SetActive(false);
}

void WinUI::OnNoThanksButtonClicked() {
    GameManager& game = Managers::Game();
    game.GetMoney(_reward);
    game.LoadNextStage();
    Owner().SetActive(false);
}

int WinUI::Advantage() const {
    if (const Roulette* r = roulette.Get()) return r->GetAdvantage();
    return 1;  // no roulette: the plain reward
}

void WinUI::SetBackdropAlpha(float alpha) {
    // Changes the alpha alone and keeps the image's tint; without an Image on the screen's object
    // it does nothing.
    if (auto* image = Owner().GetComponent<engine::Image>()) image->color.a = alpha;
}
