#pragma once
// The layout pass: arranges every layout component under the active
// canvases, once per frame, so that hit tests, drawing and code that reads
// a rectangle all see the same places whether or not the frame is drawn.
// Children are arranged before their parent, so a stack of lists that fit
// their own height is right after one pass.
namespace engine {

class Canvas;
class SceneObject;

class CanvasLayout {
public:
    // Every active canvas that is not inside another one.
    static void LayOutAll();
    static void LayOut(Canvas& canvas);

private:
    static void Arrange(SceneObject& object);
};

}  // namespace engine
