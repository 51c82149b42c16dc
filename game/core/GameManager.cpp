#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/services/Haptics.h"
#include "game/cannon/Cannon.h"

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
    for (const auto& [token, handler] : handlers) handler();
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
    if (_data.Money < use) return false;
    _data.Money -= use;
    OnMoneyUpdated.Raise();
    return true;
}

void GameManager::Vibrate() {
    if (_data.Vibrate) engine::Haptics::Current().ImpactLight();
}

void GameManager::GameStart() {
    if (CurrentGameStatus != GameStatus::BeforeStart) return;
    CurrentGameStatus = GameStatus::InGame;
}

void GameManager::Fire(const engine::Vec3& direction) {
    if (!CannonballLoaded) return;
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
