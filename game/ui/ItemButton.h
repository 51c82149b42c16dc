#pragma once
// The rainbow-item button. In count mode (the player holds items) a click
// turns the current ball into a rainbow ball; in advert mode (none left) a
// click shows a rewarded advert and gives 5 items at once. The mode follows
// the stock after every click.
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

class ItemButton final : public engine::Component {
public:
    static constexpr const char* kTypeName = "ItemButton";
    static void DescribeFields(engine::ComponentTypeBuilder<ItemButton>& t);

    static constexpr int kItemsPerAdvert = 5;

    engine::Ref<engine::SceneObject> itemCount;  // the count badge
    engine::Ref<engine::Text> itemCountText;     // none: the label on this object
    engine::Ref<engine::SceneObject> ads;        // the advert badge
    bool hasItem = false;

    void OnFirstFrame() override;
    void OnClicked();
    void ToggleMode();

private:
    void ShowCount();
};
