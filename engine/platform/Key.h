#pragma once
#include <string_view>

namespace engine {

// The keys the game and the authoring tools test for. Letters and digits are
// contiguous: KeyFromChar relies on it.
enum class Key {
    Unknown = 0,
    Return,
    Escape,
    Space,
    Left,
    Right,
    Up,
    Down,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Count
};

// 'a'..'z' or 'A'..'Z' -> Key::A..Key::Z, '0'..'9' -> Key::Digit0..Digit9, else Unknown.
constexpr Key KeyFromChar(char c) {
    if (c >= 'a' && c <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'a'));
    if (c >= 'A' && c <= 'Z') return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
    if (c >= '0' && c <= '9') return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0'));
    return Key::Unknown;
}

std::string_view KeyName(Key key);

}  // namespace engine
