#pragma once
// Builds the screens the desktop services draw in the game window (house
// adverts, the banner strip, the consent, privacy and review dialogs) out of
// ordinary UI elements, on the 1080 x 1920 reference canvas. Main thread.
#include <functional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace engine {

class SceneObject;
class Button;
class Image;
class Text;

class ServiceUi {
public:
    // Layers above the game's canvases: the banner under full-screen content.
    static constexpr int kBannerSortOrder = 30000;
    static constexpr int kDialogSortOrder = 31000;
    static constexpr int kFullScreenSortOrder = 32000;

    static constexpr Color kPanel{0.169f, 0.176f, 0.259f, 0.96f};
    static constexpr Color kPrimary{0.239f, 0.831f, 0.478f, 1.0f};
    static constexpr Color kSecondary{0.239f, 0.545f, 1.0f, 1.0f};
    static constexpr Color kBadge{1.0f, 0.353f, 0.373f, 1.0f};
    static constexpr Color kOutline{0.106f, 0.106f, 0.184f, 0.8f};

    // A persistent root object with a canvas at `sortOrder`: the portrait
    // column every screen of the game keeps, letterboxed in a wider window.
    static SceneObject& Root(const std::string& name, int sortOrder);
    // A persistent root object just under `sortOrder` whose canvas is the
    // whole window, filled with `color`: the dimmed backdrop of a full-screen
    // advert or a dialog, beside the column too. It takes every press that
    // misses what is drawn over it.
    static SceneObject& Backdrop(const std::string& name, int sortOrder, Color color);
    // A child rectangle: anchors, pivot, position and size in canvas units.
    static SceneObject& Rect(SceneObject& parent, const std::string& name, Vec2 anchorMin, Vec2 anchorMax,
                             Vec2 pivot, Vec2 position, Vec2 size);
    // A child covering its parent.
    static SceneObject& Fill(SceneObject& parent, const std::string& name);
    static Image& AddImage(SceneObject& object, Color color, float cornerRadius = 0);
    static Text& AddText(SceneObject& object, const std::string& text, float size, Color color = Color::White());
    // A rounded button with a label, calling `onClick`.
    static Button& AddButton(SceneObject& parent, const std::string& name, const std::string& label, Vec2 position,
                             Vec2 size, Color color, std::function<void()> onClick);
};

}  // namespace engine
