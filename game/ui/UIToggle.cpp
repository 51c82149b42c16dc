/*
 * Binds the three status flags to their scene field names.
 */
#include "game/ui/UIToggle.h"

void UIToggle::DescribeFields(engine::ComponentTypeBuilder<UIToggle>& t) {
    t.Field("beforeGame", &UIToggle::beforeGame).Field("inGame", &UIToggle::inGame).Field("ending", &UIToggle::ending);
}
