#include "game/core/GameManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/Haptics.h"
#include "game/cannon/Cannon.h"
#include "game/core/AdManager.h"
#include "game/core/Managers.h"
#include "game/core/UIManager.h"
#include "game/data/StageDatabase.h"
#include "game/enemy/EnemyBase.h"

int GameManager::Event::Subscribe(EventHandler handler) {
    _handlers.emplace_back(_next, std::move(handler));
    return _next++;
}

void GameManager::Event::Unsubscribe(int token) {
    std::erase_if(_handlers, [token](const auto& h) { return h.first == token; });
}

void GameManager::Event::Raise() const {
    // A copy, so handlers may subscribe or unsubscribe while it runs.
    const auto handlers = _handlers;
    // Because the copy is walked, a handler removed during a raise still runs in that raise, and
    // one added waits for the next.
    for (const auto& [token, handler] : handlers) handler();
}

EnemyBase* GameManager::GetEnemyBase() const { return _enemyBase.Get(); }
engine::SceneObject* GameManager::GetWinUI() const { return _winUI.Get(); }
engine::SceneObject* GameManager::GetDefeatUI() const { return _defeatUI.Get(); }

void GameManager::SetStatus(GameStatus status) {
    CurrentGameStatus = status;
    Managers::UI().SetAllUI(status);
}

void GameManager::LoadUserData() {
    _data = Managers::Data().LoadUserData();
    _dataLoaded = true;
}

bool GameManager::SaveUserData() const {
    if (!_dataLoaded) return false;
    Managers::Data().SaveUserData(_data);
    return true;
}

void GameManager::Init() {
    SetStatus(GameStatus::BeforeStart);
    DestroyType = ::DestroyType::AllSameColor;
    _stages = engine::Resources::Load<StageDatabase>("Data/StageData");
    _stageCount = _stages ? static_cast<int>(_stages->stages.size()) : 0;
    LoadUserData();
    // Without a catalogue there is no stage count to clamp to: the stored
    // stage is kept rather than reset.
    if (_stageCount > 0) {
        if (_data.CurrentStage < 0) {
            engine::Log::Warning("The saved stage {0} is below the first stage; playing stage 1", _data.CurrentStage);
            _data.CurrentStage = 0;
        }
        // The count itself is kept: the lookup wraps it to the first stage,
        // as advancing past the last stage does.
        if (_data.CurrentStage > _stageCount) {
            engine::Log::Warning("The saved stage {0} is past the catalogue's {1} stages; continuing at {1}",
                                 _data.CurrentStage, _stageCount);
            _data.CurrentStage = _stageCount;
        }
    }
    // The ad manager's interstitial counter starts from the record.
    if (AdManager::HasInstance()) AdManager::Instance().SetAdCount(_data.Ad);
}

void GameManager::OnGameSceneLoaded() {
    // Fills the Refs through which LoadStage reaches the target and the cannon, so it has to come
    // first.
    FindGameObjects();
    LoadStage(_data.CurrentStage);
}

void GameManager::FindGameObjects() {
    engine::Engine& engine = engine::Engine::Get();
    engine::SceneObject* base = engine.Find("EnemyBase");
    _enemyBase = base ? base->GetComponent<EnemyBase>() : nullptr;
    _winUI = engine.Find("Canvas/Win");
    if (engine::SceneObject* win = _winUI.Get()) win->SetActive(false);
    _defeatUI = engine.Find("Canvas/Defeat");
    if (engine::SceneObject* defeat = _defeatUI.Get()) defeat->SetActive(false);
    engine::SceneObject* cannon = engine.Find("Cannon");
    Cannon = cannon ? cannon->GetComponent<::Cannon>() : nullptr;
}

void GameManager::LoadStage(int level) {
    level = SkipTargetlessStages(level);
    // Without a catalogue the count is unknown; MaxStage is left as stored.
    if (_stageCount > 0 && _data.MaxStage < _data.CurrentStage)
        _data.MaxStage = std::min(_data.CurrentStage, _stageCount);
    SaveUserData();
    engine::Log::Info("Stage {0} loaded: money {1}", GetCurrentStage(), GetCurrentMoney());
    Score = 0;
    OnStageChanged.Raise();
    OnScoreUpdated.Raise();
    if (!_stages || _stages->stages.empty()) {
        engine::Log::Error("StageDatabase is not loaded.");
        return;
    }
    const StageDatabase::Stage& stage = _stages->GetStage(level);
    EnemyBase* base = _enemyBase.Get();
    if (base ? !base->SetEnemyFromStageData(stage) : !stage.HasEnemy()) {
        engine::Log::Error("Enemy prefab in StageDatabase.");
        // A target file that is there but cannot be read (corrupt, malformed)
        // is played past as a missing one is, once round the catalogue at most.
        const int count = static_cast<int>(_stages->stages.size());
        if (base && stage.HasEnemy() && _unreadableSkips + 1 < count && level < std::numeric_limits<int>::max()) {
            engine::Log::Warning("Stage {0}'s target cannot be read; playing stage {1}", int64_t{level} + 1,
                                 int64_t{level} + 2);
            ++_unreadableSkips;
            _data.CurrentStage = level + 1;
            LoadStage(level + 1);
            --_unreadableSkips;
        }
        return;
    }
    CannonballCount = stage.cannonballCount;
    ReloadCannon();
    CannonballLoaded = true;
}

// A catalogue entry without a target (a malformed one, kept so the later
// stages keep their index) cannot be played: play moves on to the next entry
// that can, as advancing past it would, and the record follows. When no
// entry has a target the level stays, and the load reports it.
int GameManager::SkipTargetlessStages(int level) {
    if (!_stages || _stages->stages.empty() || _stages->GetStage(level).HasEnemy()) return level;
    const int count = static_cast<int>(_stages->stages.size());
    for (int step = 1; step < count && level <= std::numeric_limits<int>::max() - step; ++step) {
        if (!_stages->GetStage(level + step).HasEnemy()) continue;
        engine::Log::Warning("Stage {0} has no target; playing stage {1}", int64_t{level} + 1, int64_t{level} + step + 1);
        _data.CurrentStage = level + step;
        return level + step;
    }
    return level;
}

void GameManager::GameStart() {
    if (CurrentGameStatus == GameStatus::BeforeStart) SetStatus(GameStatus::InGame);
}

void GameManager::Fire(const engine::Vec3& direction) {
    if (!CannonballLoaded) return;
    // Cleared at once, so a second release before the next reload fires nothing. The count
    // includes the loaded ball: a budget of 3 reads 2 after the first shot.
    CannonballLoaded = false;
    if (::Cannon* cannon = Cannon.Get()) cannon->Fire(direction);
    CannonballCount -= 1;
}

engine::Vec3 GameManager::GetCannonballPosition() const {
    const ::Cannon* cannon = Cannon.Get();
    if (!cannon) return engine::Vec3::Zero();
    return cannon->Owner().Position() + cannon->barrelOffset;
}

void GameManager::UseItem() {
    if (_data.Item <= 0) return;
    ::Cannon* cannon = Cannon.Get();
    if (cannon && cannon->UseItem()) _data.Item -= 1;
}

void GameManager::OnUpdate() {
    if (!CannonballDestroyed) return;
    // While the target is still breaking up, the decision is put off. CannonballDestroyed stays
    // set, so the next frame tests again.
    if (EnemyBase* base = _enemyBase.Get(); base && base->GetIsDestroying()) {
        _waitUntilEnemyDestroyingFinish = true;
        return;
    }
    _waitUntilEnemyDestroyingFinish = false;
    OnCannonballDestroyed();
}

void GameManager::OnCannonballDestroyed() {
    CannonballDestroyed = false;
    EnemyBase* base = _enemyBase.Get();
    // The target test comes first: clearing it with the last ball wins.
    if (base && base->IsDestroyed()) {
        Win();
        return;
    }
    if (CannonballCount <= 0) {
        NoMoreBall();
        return;
    }
    ReloadCannon();
    CannonballLoaded = true;
}

void GameManager::Win() {
    SetStatus(GameStatus::Ending);
    engine::Log::Info("Stage {0} won: score {1}, money {2}", GetCurrentStage(), Score, GetCurrentMoney());
    OnWin.Raise();
    if (engine::SceneObject* win = _winUI.Get()) win->SetActive(true);
}

void GameManager::NoMoreBall() {
    SetStatus(GameStatus::Ending);
    engine::Log::Info("Stage {0} lost: score {1}, money {2}", GetCurrentStage(), Score, GetCurrentMoney());
    if (engine::SceneObject* defeat = _defeatUI.Get()) defeat->SetActive(true);
}

void GameManager::LoadNextStage() {
    if (CurrentGameStatus != GameStatus::Ending) return;
    SaveUserData();
    // Counts toward the interstitial cadence; the manager writes its counter
    // back into the record through SetAdCount.
    if (AdManager::HasInstance()) AdManager::Instance().TryShowInterstitialAd(1);
    SetStatus(GameStatus::BeforeStart);
    ++_data.CurrentStage;
    LoadStage(_data.CurrentStage);
}

void GameManager::Restart() {
    if (engine::SceneObject* defeat = _defeatUI.Get()) defeat->SetActive(false);
    if (EnemyBase* base = _enemyBase.Get()) base->DestroyEnemy();
    // LoadNextStage acts only in Ending and adds one to the stage, so the status is forced and the
    // stage lowered first: 4 becomes 3, then 4 again, which reloads the same stage.
    SetStatus(GameStatus::Ending);
    --_data.CurrentStage;
    LoadNextStage();
}

void GameManager::GetExtraBall(int num) {
    // Continues the same stage: LoadStage is not called, so the target and the score stay as they
    // are.
    SetStatus(GameStatus::InGame);
    CannonballCount += num;
    if (engine::SceneObject* defeat = _defeatUI.Get()) defeat->SetActive(false);
    ReloadCannon();
    CannonballLoaded = true;
}

void GameManager::ChangeStage(int index) {
    SetStatus(GameStatus::BeforeStart);
    _data.CurrentStage = index;
    LoadStage(index);
}

void GameManager::ReloadCannon() {
    ::Cannon* cannon = Cannon.Get();
    EnemyBase* base = _enemyBase.Get();
    if (cannon) cannon->Reload(base ? base->GetColor() : engine::Color::White());
}

void GameManager::GetScore(int score) {
    Score += score;
    OnScoreUpdated.Raise();
}

void GameManager::GetMoney(int money) {
    _data.Money += money;
    OnMoneyUpdated.Raise();
}

bool GameManager::SpendMoney(int use) {
    // Spending the whole balance is allowed: 50 out of 50 leaves 0. A refusal changes nothing and
    // raises no event.
    if (_data.Money < use) return false;
    _data.Money -= use;
    OnMoneyUpdated.Raise();
    return true;
}

void GameManager::Vibrate() {
    if (_data.Vibrate) engine::Haptics::Current().ImpactLight();
}
