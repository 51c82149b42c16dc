#pragma once
// The game flow: the status machine, stage loading, the ball budget, the
// score and the end-of-shot decision, and the player's money, items and
// settings through the player record. A plain object owned by the
// persistent root (Managers::Game()).
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vec3.h"
#include "game/core/Defines.h"
#include "game/data/UserData.h"

namespace engine {
class SceneObject;
}
class Cannon;
class EnemyBase;
class StageDatabase;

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
    bool _waitUntilEnemyDestroyingFinish = false;
    int Score = 0;
    bool CannonballLoaded = false;
    // The scene's cannon, found when the game scene loads.
    engine::Ref<::Cannon> Cannon;

    Event OnScoreUpdated, OnMoneyUpdated, OnStageChanged, OnWin;

    // The flow. Init runs when the scene "Game" has loaded, before
    // OnGameSceneLoaded; OnUpdate once per frame from then on.
    void Init();
    void OnGameSceneLoaded();
    void OnUpdate();
    void FindGameObjects();
    // Every caller passes the record's CurrentStage. A stage without a
    // target is skipped, with a warning, to the next one that has one.
    void LoadStage(int level);
    // The shot cycle. A drag beginning starts the game (BeforeStart only);
    // its release fires the loaded ball, if one is loaded, whatever the status.
    void GameStart();
    void Fire(const engine::Vec3& direction);
    // Where a loaded ball sits: the cannon's position plus its barrel offset,
    // unrotated; the origin when there is no cannon.
    engine::Vec3 GetCannonballPosition() const;
    // Spends one item when it turns the current ball into a rainbow ball.
    void UseItem();
    void OnCannonballDestroyed();
    void Win();
    void NoMoreBall();
    // Only in status Ending: save, count an interstitial, next stage.
    void LoadNextStage();
    void Restart();
    void GetExtraBall(int num);
    void ChangeStage(int index);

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
    const StageDatabase* GetStageDatabase() const { return _stages.get(); }
    UserData& GetUserData() { return _data; }
    void SetAdCount(int adCount) { _data.Ad = adCount; }
    bool IsSound() const { return _data.PlaySound; }
    bool IsVibrate() const { return _data.Vibrate; }
    bool ToggleSound() { return _data.PlaySound = !_data.PlaySound; }
    bool ToggleVibrate() { return _data.Vibrate = !_data.Vibrate; }
    bool IsColorAid() const { return _data.ColorAid; }
    bool ToggleColorAid() { return _data.ColorAid = !_data.ColorAid; }
    // One light haptic pulse when vibration is on.
    void Vibrate();

    // Reads the record from the preference store. Until it has been read,
    // nothing saves it: a record of defaults must never overwrite stored
    // progress.
    void LoadUserData();
    bool IsUserDataLoaded() const { return _dataLoaded; }
    // Writes the record when it was read first; true when it was written.
    bool SaveUserData() const;

    // The scene objects the flow found when the game scene loaded.
    EnemyBase* GetEnemyBase() const;
    engine::SceneObject* GetWinUI() const;
    engine::SceneObject* GetDefeatUI() const;

private:
    void SetStatus(GameStatus status);
    // The level to play for `level`: itself, or the next one with a target.
    int SkipTargetlessStages(int level);
    void ReloadCannon();

    std::shared_ptr<const StageDatabase> _stages;
    int _stageCount = 0;
    int _unreadableSkips = 0;  // stages played past in a row for a target that cannot be read
    UserData _data;
    bool _dataLoaded = false;
    engine::Ref<EnemyBase> _enemyBase;
    // The win and defeat screens are shown and hidden by activating their objects.
    engine::Ref<engine::SceneObject> _winUI;
    engine::Ref<engine::SceneObject> _defeatUI;
};
