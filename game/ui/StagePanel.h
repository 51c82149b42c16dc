#pragma once
// One entry of the stage list: a reached stage shows its name and loads on
// a click; a stage not reached yet, or one without a target, shows "???",
// looks locked and ignores clicks.
#include <string>

#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class StagePanel final : public engine::Component {
public:
    static constexpr const char* kTypeName = "StagePanel";
    static void DescribeFields(engine::ComponentTypeBuilder<StagePanel>& t);

    static constexpr const char* kLockedName = "???";

    engine::Ref<engine::Text> stageNumber;
    engine::Ref<engine::Text> stageName;
    // Look of a locked entry: the lock icon shown, the background darkened.
    engine::Ref<engine::SceneObject> lockIcon;
    engine::Ref<engine::Image> background;
    engine::Color unlockedColor = engine::Color::White();
    // The stage being played stands out among the reached ones.
    engine::Color currentColor = engine::Color::White();
    engine::Color lockedColor{0.35f, 0.36f, 0.42f, 1.0f};

    // `index` is one-based; `ui` is the list panel, closed after a choice.
    void Init(int index, const std::string& stage, engine::SceneObject* ui);
    void OnActivate() override;
    void OnClicked();

    bool IsLocked() const;
    int StageIndex() const { return _stageIndex; }

private:
    void ShowLockState();

    int _stageIndex = 0;
    std::string _stageName;
    engine::Ref<engine::SceneObject> _stageSelectUI;
};
