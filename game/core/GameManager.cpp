#include "game/core/GameManager.h"

#include <algorithm>

#include "engine/services/Haptics.h"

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
