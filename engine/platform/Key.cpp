/*
 * Maps key values to display names through a table indexed by the enum.
 */
#include "engine/platform/Key.h"

#include <array>

namespace engine {

std::string_view KeyName(Key key) {
    // Entries must follow the enum's order; a missing one would compile and give an empty name.
    static constexpr std::array<std::string_view, static_cast<int>(Key::Count)> names = {
        "Unknown", "Return", "Escape", "Space", "Left", "Right", "Up", "Down",
        "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
        "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
        "0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
    const int i = static_cast<int>(key);
    if (i < 0 || i >= static_cast<int>(Key::Count)) return "Unknown";
    return names[static_cast<size_t>(i)];
}

}  // namespace engine
