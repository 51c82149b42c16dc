#pragma once
// The game's version, as a replay names it: a replay plays back only on the
// version that recorded it. Raise it with every change that makes the same
// input play out differently (rules, content, timing, the bot).
inline constexpr const char* kGameVersion = "0.9.0";
