/*
 * Lays out a strip along one edge of the canvas and forwards clicks on it to onClicked. Open
 * builds the whole tree once and nothing is updated per frame. The strip itself is the button, and
 * its image children are opted out of raycasts so that presses on them land on it.
 */
#include "engine/services/HouseBanner.h"

#include "engine/services/ServiceUi.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

HouseBanner& HouseBanner::Open(const std::string& unitId, AdPosition position) {
    SceneObject& root = ServiceUi::Root("HouseBanner", ServiceUi::kBannerSortOrder);
    HouseBanner& banner = root.AddComponent<HouseBanner>();
    banner.Build(unitId, position);
    return banner;
}

void HouseBanner::Build(const std::string&, AdPosition position) {
    // Serves as anchor and pivot alike: 0 makes the strip grow up from the bottom edge, 1 makes it
    // hang from the top. Every position other than Bottom gets 1.
    const float y = position == AdPosition::Bottom ? 0.0f : 1.0f;
    // Anchors at x 0 and 1 with width 0 stretch it across the full width.
    SceneObject& strip = ServiceUi::Rect(Owner(), "Strip", {0, y}, {1, y}, {0.5f, y}, {0, 0}, {0, kHeight});
    ServiceUi::AddImage(strip, Color(0.10f, 0.11f, 0.20f, 0.97f));
    strip.AddComponent<Button>().AddClickHandler([this] {
        if (onClicked) onClicked();
    });
    ServiceUi::AddImage(ServiceUi::Rect(strip, "Edge", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 6}),
                        Color(1.0f, 0.78f, 0.24f))
        .raycastTarget = false;

    SceneObject& badge = ServiceUi::Rect(strip, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {32, 0}, {110, 64});
    ServiceUi::AddImage(badge, ServiceUi::kBadge, 32).raycastTarget = false;
    ServiceUi::AddText(ServiceUi::Fill(badge, "Label"), "AD", 40);

    ServiceUi::AddText(ServiceUi::Rect(strip, "Title", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {170, 22}, {640, 64}),
                       "VOXEL CANNON", 52, Color(1.0f, 0.78f, 0.24f))
        .horizontalAlignment = HorizontalAlign::Left;
    ServiceUi::AddText(ServiceUi::Rect(strip, "Line", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {170, -32}, {640, 44}),
                       "Break every colour!", 34, Color(1, 1, 1, 0.85f))
        .horizontalAlignment = HorizontalAlign::Left;

    SceneObject& play = ServiceUi::Rect(strip, "Play", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-32, 0}, {220, 96});
    ServiceUi::AddImage(play, ServiceUi::kPrimary, 30).raycastTarget = false;
    ServiceUi::AddText(ServiceUi::Fill(play, "Label"), "PLAY", 44);
}

// Takes the strip down without reporting anything.
void HouseBanner::Close() { Owner().Destroy(); }

}  // namespace engine
