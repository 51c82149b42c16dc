#pragma once
// The game flow: status, score, money, items and settings of the player
// record. A plain object owned by the persistent root (Managers::Game()).
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "game/core/Defines.h"
#include "game/data/UserData.h"

class Cannon;

class GameManager {
public:
    using EventHandler = std::function<void()>;

    // A list of handlers raised synchronously in subscription order.
    class Event {
    public:
        int Subscribe(EventHandler handler);
        void Unsubscribe(int token);
        void Raise() const;
        size_t Count() const { return _handlers.size(); }

    private:
        std::vector<std::pair<int, EventHandler>> _handlers;
        int _next = 1;
    };

    ::DestroyType DestroyType = ::DestroyType::AllSameColor;
    GameStatus CurrentGameStatus = GameStatus::BeforeStart;
    int CannonballCount = 0;
    bool CannonballDestroyed = false;
    int Score = 0;
    bool CannonballLoaded = false;
    // The scene's cannon, found when the game scene loads.
    engine::Ref<::Cannon> Cannon;

    Event OnScoreUpdated, OnMoneyUpdated, OnStageChanged, OnWin;

    // Adds `score` to the stage score and raises OnScoreUpdated.
    void GetScore(int score);
    int GetReward() const { return Score / 10 + 10; }
    void GetMoney(int money);
    bool SpendMoney(int use);
    bool HasMoney(int money) const { return _data.Money >= money; }
    int GetCurrentMoney() const { return _data.Money; }
    void GetItem(int num) { _data.Item += num; }
    int GetItemCount() const { return _data.Item; }
    int GetCurrentStage() const { return _data.CurrentStage + 1; }
    int GetMaxStage() const { return _data.MaxStage; }
    UserData& GetUserData() { return _data; }
    void SetAdCount(int adCount) { _data.Ad = adCount; }
    bool IsSound() const { return _data.PlaySound; }
    bool IsVibrate() const { return _data.Vibrate; }
    bool ToggleSound() { return _data.PlaySound = !_data.PlaySound; }
    bool ToggleVibrate() { return _data.Vibrate = !_data.Vibrate; }
    // One light haptic pulse when vibration is on.
    void Vibrate();

    // The shot cycle. A drag beginning starts the game (BeforeStart only);
    // its release fires the loaded ball, if one is loaded, whatever the status.
    void GameStart();
    void Fire(const engine::Vec3& direction);
    // Where a loaded ball sits: the cannon's position plus its barrel offset,
    // unrotated; the origin when there is no cannon.
    engine::Vec3 GetCannonballPosition() const;
    // Spends one item when it turns the current ball into a rainbow ball.
    void UseItem();

    // Replaces the player record (the flow loads it when the game scene is set up).
    void SetUserData(const UserData& data) { _data = data; }

private:
    // Holds the store's defaults until the record is loaded.
    UserData _data;
};
