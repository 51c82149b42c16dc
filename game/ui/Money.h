#pragma once
// The money counter: the label of its first child shows the player's money,
// updated at once whenever it changes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class Money final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Money";

    engine::Ref<engine::Text> _text;
    int _currentMoney = 0;

    void OnMoneyUpdated();
    void OnFirstFrame() override;
};
