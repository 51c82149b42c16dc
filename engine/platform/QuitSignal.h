#pragma once
// Turns SIGINT and SIGTERM into a quit request the frame loop polls, so an
// interrupted run ends like a normal one (its save at quit included). A second
// signal after the first ends the process at once, for a loop that hangs.
namespace engine {

class QuitSignal {
public:
    static void Install();
    static bool Received();
    // Forgets a received signal (tests).
    static void Reset();
};

}  // namespace engine
