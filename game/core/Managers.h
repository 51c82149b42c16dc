#pragma once
// The single persistent root: owns the game flow and the data manager, gives
// static access to them, and saves the player record when the game quits.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"

class Managers final : public engine::Component {
public:
    static constexpr const char* kTypeName = "Managers";

    // The registered root; found in the loaded scenes or made on "@Managers".
    static Managers& Instance();
    static GameManager& Game() { return Instance()._game; }
    static DataManager& Data() { return Instance()._data; }

    bool _gameStarted = false;

    void OnCreate() override;
    void OnFirstFrame() override;
    void OnQuit() override;
    void OnDestroyed() override;

private:
    static engine::Ref<Managers> _instance;
    DataManager _data;
    GameManager _game;
};
