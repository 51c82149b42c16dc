#pragma once
// One line per finished stage attempt, as the game plays out, whoever plays
// it (the bot, a player, a replay):
//     stage <1-based number> <won|lost> shots <n> score <n> money <n>
// A win ends its attempt at once; a defeat waits for the player's choice: a
// rescue keeps the attempt going, a restart (or another stage) ends it with a
// "lost" line. Shots are the balls the budget lost.
#include <cstdio>
#include <string>
#include <vector>

class StageLines {
public:
    // `out` null: the lines are only kept.
    explicit StageLines(std::FILE* out) : _out(out) {}

    // After every game step: looks at the stage's state.
    void Step();

    const std::vector<std::string>& Lines() const { return _lines; }
    int Wins() const { return _wins; }
    int Losses() const { return _losses; }
    // Shots of the attempt under way.
    int Shots() const { return _shots; }
    // The stage is ending in a win (its screen is up).
    bool Won() const { return _won; }
    // A defeat waits for the player's choice.
    bool DefeatPending() const { return _defeatPending; }
    // A stage was loaded after the last line.
    bool StageLoadedSinceLastLine() const { return _stageLoadedSinceLastLine; }

private:
    void Subscribe();
    void Print(bool won, int stage, int shots, int score, int money);

    std::FILE* _out;
    std::vector<std::string> _lines;
    int _wins = 0, _losses = 0;
    bool _subscribed = false;
    int _shots = 0;
    int _lastCount = -1;
    int _lastStatus = -1;
    bool _won = false;
    bool _defeatPending = false;
    int _pendingStage = 0, _pendingShots = 0, _pendingScore = 0, _pendingMoney = 0;
    bool _stageLoadedSinceLastLine = true;
};
