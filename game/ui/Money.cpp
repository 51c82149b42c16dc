/*
 * Copies the player record's money into a cached integer and onto the label, on the first frame
 * and again at each money event.
 */
#include "game/ui/Money.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/core/Managers.h"
#include "game/ui/UiLabels.h"

void Money::OnFirstFrame() {
    _text = UiLabels::TextOn(Owner().ChildCount() > 0 ? &Owner().Child(0) : nullptr, kTypeName);
    GameManager& game = Managers::Game();
    _currentMoney = game.GetUserData().Money;
    UiLabels::WriteNumber(_text, _currentMoney);
    // The callback holds a reference instead of a raw this, and does nothing once the component is
    // gone.
    engine::Ref<Money> self(this);
    game.OnMoneyUpdated.Subscribe([self] {
        if (Money* m = self.Get()) m->OnMoneyUpdated();
    });
}

void Money::OnMoneyUpdated() {
    _currentMoney = Managers::Game().GetUserData().Money;
    UiLabels::WriteNumber(_text, _currentMoney);
}
