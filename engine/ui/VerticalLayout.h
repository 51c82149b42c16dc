#pragma once
// Stacks the active children that have a RectTransform from the top down,
// in sibling order, each keeping its own height (sizeDelta.y). Children are
// anchored to the top edge and either stretched to the width inside the
// padding or centred. With fitHeight the object's own height becomes that
// of the stack, which a scroll list's content needs. Arranged by the layout
// pass (CanvasLayout) at the end of every frame, so entries added in code
// take their place before the frame is drawn or the next input hits them.
#include "engine/core/Component.h"
#include "engine/core/ComponentTypeBuilder.h"

namespace engine {

class VerticalLayout : public Component {
public:
    static constexpr const char* kTypeName = "VerticalLayout";
    static void DescribeFields(ComponentTypeBuilder<VerticalLayout>& t);

    float spacing = 0.0f;
    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float paddingLeft = 0.0f;
    float paddingRight = 0.0f;
    bool stretchWidth = true;
    bool fitHeight = true;

    void Arrange();
    // The stack's height with padding, as of the last Arrange.
    float ContentHeight() const { return _contentHeight; }

private:
    float _contentHeight = 0.0f;
};

}  // namespace engine
