/*
 * Keeps a button in one of two modes, held in hasItem and shown by two badges, according to the
 * Item count in the user data. OnFirstFrame sets the mode from that count; OnClicked changes the
 * count and then lets ToggleMode switch the mode if needed.
 */
#include "game/ui/ItemButton.h"

#include <string>

#include "engine/core/SceneObject.h"
#include "game/core/AdManager.h"
#include "game/core/Managers.h"

void ItemButton::DescribeFields(engine::ComponentTypeBuilder<ItemButton>& t) {
    t.Field("itemCount", &ItemButton::itemCount)
        .Field("itemCountText", &ItemButton::itemCountText)
        .Field("ads", &ItemButton::ads)
        .Field("hasItem", &ItemButton::hasItem)
        .Method("OnClicked", &ItemButton::OnClicked);
}

namespace {
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}
}  // namespace

void ItemButton::ShowCount() {
    if (engine::Text* label = itemCountText.Get()) label->text = std::to_string(Managers::Game().GetUserData().Item);
}

void ItemButton::OnFirstFrame() {
    if (!itemCountText) itemCountText = Owner().GetComponent<engine::Text>();
    ShowCount();
    // The stock decides the starting mode, replacing any value set through the hasItem field.
    hasItem = Managers::Game().GetUserData().Item > 0;
    SetActive(itemCount, hasItem);
    SetActive(ads, !hasItem);
}

void ItemButton::OnClicked() {
    GameManager& game = Managers::Game();
    if (hasItem) {
        game.UseItem();
        // Refreshed here because ToggleMode rewrites the label only when it switches to count
        // mode.
        ShowCount();
    } else {
        AdManager::Instance().ShowRewardedAd();
        // Given in the click, whether or not an advert was ready or watched.
        game.GetUserData().Item += kItemsPerAdvert;
    }
    ToggleMode();
}

// Acts only when mode and stock disagree. An advert click at stock 0 makes it 5 while hasItem is
// still false, so the count badge replaces the advert badge; once a click leaves 0, the reverse
// happens.
void ItemButton::ToggleMode() {
    const int items = Managers::Game().GetUserData().Item;
    if (!hasItem && items > 0) {
        SetActive(itemCount, true);
        ShowCount();
        SetActive(ads, false);
        hasItem = true;
    } else if (hasItem && items <= 0) {
        SetActive(itemCount, false);
        SetActive(ads, true);
        hasItem = false;
    }
}
