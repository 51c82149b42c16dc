/*
 * Offers extra balls for money or for an advert, as isAd selects. The money offer keeps its tint
 * in step with the player's money through UpdateTint, called on activation and from the money
 * event; the advert offer is never tinted.
 */
#include "game/ui/GetMoreBallButton.h"

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/core/AdManager.h"
#include "game/core/Managers.h"

void GetMoreBallButton::DescribeFields(engine::ComponentTypeBuilder<GetMoreBallButton>& t) {
    t.Field("isAd", &GetMoreBallButton::isAd);
    t.Method("OnClicked", &GetMoreBallButton::OnClicked);
}

void GetMoreBallButton::OnCreate() {
    // The authored colour is saved before the subscription below can lead UpdateTint to overwrite
    // it; without an image it stays white.
    if (auto* image = Owner().GetComponent<engine::Image>()) _affordableColor = image->color;
    engine::Ref<GetMoreBallButton> self(this);
    // Through a reference: the game flow outlives this scene's buttons.
    Managers::Game().OnMoneyUpdated.Subscribe([self] {
        if (GetMoreBallButton* b = self.Get()) b->UpdateTint();
    });
}

void GetMoreBallButton::OnActivate() { UpdateTint(); }

void GetMoreBallButton::UpdateTint() {
    if (isAd) return;
    auto* image = Owner().GetComponent<engine::Image>();
    if (!image) return;
    image->color = Managers::Game().HasMoney(kPrice) ? _affordableColor : kUnaffordable;
}

void GetMoreBallButton::OnClicked() {
    GameManager& game = Managers::Game();
    if (isAd) {
        AdManager::Instance().ShowRewardedAd();
        game.GetExtraBall(kBallsForAdvert);
        return;
    }
    // SpendMoney decides whether the purchase goes through, not the tint: when it returns false,
    // no balls are given.
    if (game.SpendMoney(kPrice)) game.GetExtraBall(kBallsForMoney);
}
