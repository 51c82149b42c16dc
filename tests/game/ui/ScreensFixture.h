#pragma once
// The headless game of GameFixture with the HUD, the win screen with its
// roulette, the confetti and the defeat screen with its three offers, laid
// out as the game scene lays them out (by name), and verbs to reach them.
#include <string>

#include "../core/GameFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

class Roulette;
class WinUI;

class ScreensFixture : public GameFixture {
protected:
    ScreensFixture();
    // The ad client's threads stop before the engine and its ad manager go.
    ~ScreensFixture() override;

    engine::SceneObject& Object(const std::string& path);
    std::string Label(const std::string& path);
    // Plays the current stage to a loss: every ball missed.
    void LoseStage();
    WinUI& Win();
    Roulette& Wheel();
    void Click(const std::string& path);
};
