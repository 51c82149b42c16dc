#pragma once
// How the game executable brings up the phone services on the desktop: the
// settings (services.json in the data folder, then the --service flags),
// the desktop implementations, the ad manager from the first frame and the
// tester controls. GameApp calls the three steps in this order.
#include <filesystem>

struct CommandLine;

class ServiceSetup {
public:
    // Before the engine: false, logged, when a setting is refused.
    static bool Install(const CommandLine& options, const std::filesystem::path& dataFolder);
    // Once the engine runs: the tester controls (the ad manager comes with
    // the launch scene).
    static void StartInEngine(const CommandLine& options);
    // Before the engine's objects go: the services' threads call into them.
    static void Shutdown();
};
