#pragma once
// The game flow: status, score, money, items and settings of the player
// record. A plain object owned by the persistent root (Managers::Game()).
#include <functional>
#include <vector>

#include "game/core/Defines.h"
#include "game/data/UserData.h"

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

    // Replaces the player record (the flow loads it when the game scene is set up).
    void SetUserData(const UserData& data) { _data = data; }

private:
    // Holds the store's defaults until the record is loaded.
    UserData _data;
};
