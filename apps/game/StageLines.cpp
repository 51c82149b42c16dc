/*
 * Turns the game's changing state into one line per finished attempt. Step compares ball count and
 * status with the step before: on the change to Ending a win is printed at once, a defeat is
 * parked in the _pending fields. A stage change prints the parked defeat, a return to InGame drops
 * it.
 */
#include "apps/game/StageLines.h"

#include "game/core/GameManager.h"
#include "game/core/Managers.h"

void StageLines::Subscribe() {
    GameManager& game = Managers::Game();
    game.OnWin.Subscribe([this] { _won = true; });
    game.OnStageChanged.Subscribe([this] {
        _shots = 0;
        _lastCount = -1;
        _stageLoadedSinceLastLine = true;
        if (_defeatPending) {
            // The defeat ended in a restart (or another stage): the attempt is over.
            _defeatPending = false;
            // Uses the parked values, as _shots is already zero here.
            Print(false, _pendingStage, _pendingShots, _pendingScore, _pendingMoney);
            // Set again because Print cleared it, though this line belongs to the attempt before
            // the load.
            _stageLoadedSinceLastLine = true;
        }
    });
    _subscribed = true;
}

void StageLines::Print(bool won, int stage, int shots, int score, int money) {
    std::string line = "stage " + std::to_string(stage) + (won ? " won" : " lost") + " shots " +
                       std::to_string(shots) + " score " + std::to_string(score) + " money " + std::to_string(money);
    if (_out) {
        std::fprintf(_out, "%s\n", line.c_str());
        std::fflush(_out);
    }
    _lines.push_back(std::move(line));
    if (won) ++_wins;
    else ++_losses;
    _stageLoadedSinceLastLine = false;
}

void StageLines::Step() {
    Managers* root = Managers::TryInstance();
    if (!root || !root->_gameStarted) return;
    if (!_subscribed) Subscribe();
    GameManager& game = Managers::Game();

    // Only drops count: 10 to 8 adds 2 shots, a rise adds none. -1 means no earlier count.
    if (_lastCount >= 0 && game.CannonballCount < _lastCount) _shots += _lastCount - game.CannonballCount;
    _lastCount = game.CannonballCount;

    const int status = static_cast<int>(game.CurrentGameStatus);
    if (status != _lastStatus && game.CurrentGameStatus == GameStatus::Ending) {
        if (_won) {
            Print(true, game.GetCurrentStage(), _shots, game.Score, game.GetCurrentMoney());
        } else {
            _defeatPending = true;
            _pendingStage = game.GetCurrentStage();
            _pendingShots = _shots;
            _pendingScore = game.Score;
            _pendingMoney = game.GetCurrentMoney();
        }
    }
    if (status != _lastStatus && game.CurrentGameStatus == GameStatus::InGame && _defeatPending)
        _defeatPending = false;  // rescued: the same attempt goes on
    // Held through Ending so that Won() stays true, then cleared for the next attempt.
    if (game.CurrentGameStatus != GameStatus::Ending) _won = false;
    _lastStatus = status;
}
