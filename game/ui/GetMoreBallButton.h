#pragma once
// A rescue offer of the defeat screen: 3 balls for 100 money, or (isAd)
// 10 balls for a rewarded advert, given in the click whatever the advert
// does. The money offer is tinted grey while the player cannot afford it,
// checked whenever it is shown and whenever money changes.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
template <typename T>
class ComponentTypeBuilder;
}

class GetMoreBallButton final : public engine::Component {
public:
    static constexpr const char* kTypeName = "GetMoreBallButton";
    static void DescribeFields(engine::ComponentTypeBuilder<GetMoreBallButton>& t);

    static constexpr int kPrice = 100;
    static constexpr int kBallsForMoney = 3;
    static constexpr int kBallsForAdvert = 10;
    // The palette's unaffordable grey (#8A8D99).
    static constexpr engine::Color kUnaffordable{0x8A / 255.0f, 0x8D / 255.0f, 0x99 / 255.0f, 1.0f};

    bool isAd = false;

    void OnClicked();
    // Grey while the price is out of reach, the authored colour otherwise.
    void UpdateTint();

    void OnCreate() override;
    void OnActivate() override;

private:
    engine::Color _affordableColor = engine::Color::White();
};
