#pragma once
// The banner strip: the bottom 160 canvas units of the window (or the top,
// for a view anchored there), above the game's canvases and under
// full-screen adverts. Lives on the persistent object "HouseBanner".
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdTypes.h"

namespace engine {

class HouseBanner final : public Component {
public:
    static constexpr const char* kTypeName = "HouseBanner";
    static constexpr float kHeight = 160;

    static HouseBanner& Open(const std::string& unitId, AdPosition position);

    // Called on the main thread when the player clicks the strip.
    std::function<void()> onClicked;

    void Close();

private:
    void Build(const std::string& unitId, AdPosition position);
};

}  // namespace engine
