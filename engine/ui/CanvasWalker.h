#pragma once
// Lists a canvas tree's graphics in draw order: parents before children,
// siblings in order, the components of one object in order. It only reads
// the tree (CanvasLayout arranges it): on the way down it multiplies canvas-group
// opacity, narrows the clip rectangle at every scroll view and picks up the
// tint of buttons. Only active objects and enabled components take part.
#include <vector>

#include "engine/ui/UiElement.h"

namespace engine {

class Canvas;

enum class UiPass { Drawing, HitTesting };

class CanvasWalker {
public:
    static void Collect(Canvas& canvas, UiPass pass, std::vector<UiElement>& out);

private:
    struct State {
        UiPlacement placement;
        UiRect clip;
        float alpha;
        bool blocks;
    };
    static void Visit(SceneObject& object, const State& parent, bool isRoot, UiPass pass, std::vector<UiElement>& out);
};

}  // namespace engine
