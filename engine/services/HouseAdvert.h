#pragma once
// A full-screen house advert drawn in the game window above everything: the
// format's name, a countdown in unscaled time and, once closing is allowed,
// a close control. It takes the pointer while it is up, so nothing of the
// game below gets a click or a drag. A rewarded one earns its reward when
// its reward countdown ends. Lives on the persistent object "HouseAdvert".
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/services/AdTypes.h"

namespace engine {

class Button;
class Text;

struct HouseAdvertPlan {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    bool testMode = false;
    float closeAfterSeconds = 5;   // unscaled
    float rewardAfterSeconds = 10; // rewarded only, unscaled
};

class HouseAdvert final : public Component {
public:
    static constexpr const char* kTypeName = "HouseAdvert";

    // Builds and shows the advert (main thread).
    static HouseAdvert& Open(const HouseAdvertPlan& plan);
    // The first advert up (active and enabled) in the order they opened,
    // or none: asked every frame, so it never walks the scene.
    static HouseAdvert* Showing();

    // Called on the main thread.
    std::function<void()> onClicked;
    std::function<void()> onRewardEarned;
    std::function<void()> onClosed;

    const HouseAdvertPlan& Plan() const { return _plan; }
    bool CanClose() const { return _canClose; }
    bool RewardEarned() const { return _rewardEarned; }
    // Seconds until the next step (closing, or the reward), never negative.
    float SecondsLeft() const;
    // The close control, once shown.
    Button* CloseButton() const;

    // What the close control does: takes the advert down and reports it.
    void Close();
    // Takes the advert down without reporting anything (the advert was destroyed).
    void Dismiss();

    void OnFrame() override;
    void OnActivate() override;
    void OnDeactivate() override;
    ~HouseAdvert() override;
    // Takes the backdrop beside it down too.
    void OnDestroyed() override;

private:
    void Build();
    void Refresh();

    HouseAdvertPlan _plan;
    double _openedAt = 0;
    bool _canClose = false;
    bool _rewardEarned = false;
    bool _closed = false;
    Ref<Text> _countdown;
    Ref<Text> _status;
    Ref<SceneObject> _close;
    Ref<SceneObject> _backdrop;
};

}  // namespace engine
