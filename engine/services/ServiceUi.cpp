/*
 * Builds persistent canvas roots and the rectangles, images, labels and buttons placed under them.
 * Root and Backdrop each start a separate tree through the engine; Rect and Fill add children to a
 * tree, and AddImage and AddText attach a visual to an object that already has its rectangle.
 * AddButton combines these helpers into one clickable element. Nothing is stored here: callers get
 * references to what was created.
 */
#include "engine/services/ServiceUi.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

SceneObject& ServiceUi::Root(const std::string& name, int sortOrder) {
    SceneObject& root = Engine::Get().CreateObject(name);
    root.SurviveSceneLoads();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.UsePortraitColumn();
    canvas.sortOrder = sortOrder;
    return root;
}

SceneObject& ServiceUi::Backdrop(const std::string& name, int sortOrder, Color color) {
    SceneObject& root = Engine::Get().CreateObject(name);
    root.SurviveSceneLoads();
    Canvas& canvas = root.AddComponent<Canvas>();
    canvas.scaleMode = CanvasScaleMode::Expand;
    // One below the given order, so a Root made with the same number draws on top: a dialog's
    // 31000 puts its backdrop at 30999, still above the banner at 30000.
    canvas.sortOrder = sortOrder - 1;
    AddImage(Fill(root, "Fill"), color);
    return root;
}

// With equal anchors `size` is the rectangle's own size; with anchors spread apart it is added to
// the span between them, so a negative value insets the child.
SceneObject& ServiceUi::Rect(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot,
                             Vec2 position, Vec2 size) {
    SceneObject& o = Engine::Get().CreateObject(name, &parent);
    auto& rt = o.AddComponent<RectTransform>();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.pivot = pivot;
    rt.anchoredPosition = position;
    rt.sizeDelta = size;
    return o;
}

SceneObject& ServiceUi::Fill(SceneObject& parent, const std::string& name) {
    SceneObject& o = Engine::Get().CreateObject(name, &parent);
    o.AddComponent<RectTransform>().Stretch();
    return o;
}

Image& ServiceUi::AddImage(SceneObject& object, Color color, float cornerRadius) {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    if (cornerRadius > 0) image.SetRounded(cornerRadius);
    return image;
}

Text& ServiceUi::AddText(SceneObject& object, const std::string& text, float size, Color color) {
    Text& label = object.AddComponent<Text>();
    label.text = text;
    label.fontSize = size;
    label.color = color;
    // Presses pass through the label to whatever lies beneath it, such as the button it names.
    label.raycastTarget = false;
    // The outline keeps small type readable on bright badges too.
    label.outlineWidth = size >= 48 ? 4.0f : 3.0f;
    label.outlineColor = kOutline;
    return label;
}

Button& ServiceUi::AddButton(SceneObject& parent, const std::string& name, const std::string& label, Vec2 position,
                             Vec2 size, Color color, std::function<void()> onClick) {
    SceneObject& o = Rect(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    // The corner radius follows the height: a button 140 high gets 42.
    Image& image = AddImage(o, color, size.y * 0.3f);
    image.shadowColor = Color(0, 0, 0, 0.35f);
    Button& button = o.AddComponent<Button>();
    button.pressedScale = 0.92f;
    button.AddClickHandler(std::move(onClick));
    // One line clear of the rounded ends, shrinking rather than wrapping.
    Text& text = AddText(Rect(o, "Label", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-size.y * 0.4f, 0}), label,
                         size.y >= 140 ? 60.0f : 44.0f);
    // At height 140 the label is 56 units narrower than the button and starts at size 60; a lower
    // button starts at 44.
    text.wrap = false;
    text.shrinkToFit = true;
    return button;
}

}  // namespace engine
