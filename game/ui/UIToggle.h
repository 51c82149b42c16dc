#pragma once
// The panel flags: in which game statuses the panel's scene object is active.
// Set in the scene; the panel switcher (UIManager) reads them.
#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"

class UIToggle final : public engine::Component {
public:
    static constexpr const char* kTypeName = "UIToggle";
    static void DescribeFields(engine::ComponentTypeBuilder<UIToggle>& t);

    bool beforeGame = false;
    bool inGame = false;
    bool ending = false;
};
