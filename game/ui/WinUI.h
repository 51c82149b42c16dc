#pragma once
// The win screen: hidden contents for 1.5 s, then the reward and the
// roulette with the claim button, and 1.5 s later the no-thanks button. The
// claim pays the reward times the roulette's multiplier at the click (and
// asks for a rewarded advert); no thanks pays the plain reward. Both move on
// to the next stage. The screen's own image is its dimming backdrop.
#include "engine/core/Component.h"
#include "engine/core/FrameTask.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Text;
template <typename T>
class ComponentTypeBuilder;
}  // namespace engine
class Roulette;

class WinUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "WinUI";
    static void DescribeFields(engine::ComponentTypeBuilder<WinUI>& t);
    static constexpr float kBackdropAlpha = 0.6f;

    engine::Ref<engine::SceneObject> noThanks;
    engine::Ref<Roulette> roulette;
    engine::Ref<engine::Text> text;
    engine::Ref<engine::Text> claimButtonText;
    // What the screen would show through its backdrop where its title and
    // reward stand (the HUD's score): hidden while the screen's contents show.
    engine::Ref<engine::SceneObject> covers;
    int _reward = 0;

    void OnClaimButtonClicked();
    void OnNoThanksButtonClicked();
    engine::FrameTask ActivateWinUIAfterDelay(float delay = 1.5f);
    engine::FrameTask ActivateNoThanksAfterDelay(float delay);

    void OnActivate() override;
    void OnDeactivate() override;
    void OnFirstFrame() override;

private:
    // The claim label: the reward times the multiplier under the hand.
    void ShowClaim();
    engine::FrameTask ShowClaimEveryFrame();
    void SetBackdropAlpha(float alpha);
    void ShowCovered(bool show);
    int Advantage() const;
};
