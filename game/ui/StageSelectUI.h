#pragma once
// The stage list panel: one entry per catalogue stage, built in catalogue
// order on the panel's first frame (its first opening), and opened each
// time scrolled to the stage being played.
#include <memory>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

class StageSelectUI final : public engine::Component {
public:
    static constexpr const char* kTypeName = "StageSelectUI";
    static void DescribeFields(engine::ComponentTypeBuilder<StageSelectUI>& t);

    engine::Ref<engine::RectTransform> parent;
    std::shared_ptr<const engine::ObjectTemplate> stagePanel;

    void OnFirstFrame() override;
    void OnActivate() override;
    void Init();
    // Scrolls the list so the stage being played sits in the middle of the
    // view (as near as the list's ends allow): a player opens it to move on
    // from there.
    void ScrollToCurrent();
    void ToggleUI(bool toggle);
    // ToggleUI(false), for a close button bound in a scene file.
    void Close() { ToggleUI(false); }
};
