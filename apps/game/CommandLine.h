#pragma once
// The game's flags, as a player or a tester gives them.
#include <optional>
#include <string>
#include <vector>

struct ScriptedClick {
    long frame = 0;
    float x = 0, y = 0;  // pixels from the bottom-left corner
};

struct CommandLine {
    bool windowed = true;
    int width = 540, height = 960;
    std::optional<unsigned long long> seed;  // none: seeded from the clock
    bool headless = false;
    bool autoplay = false;
    int stages = 0;  // with --autoplay: quit after this many stage attempts; 0: never
    // With --autoplay: the spread of the bot's release point, in pixels of a
    // 540x960 window (0: it aims as well as it can).
    float botAimError = 0;
    bool demo = false;
    // Overrides the loading screen's minimum display time when 0 or more
    // (tests and benchmarks; no flag).
    float loadingSeconds = -1;
    // The bot's stage lines go to standard output (benchmarks turn it off; no flag).
    bool printStageLines = true;
    // A headless run draws its frames to a device that shows nothing
    // (benchmarks measure what that costs; no flag). Play is the same.
    bool headlessDraw = false;
    long frames = 0;  // 0: until quit; a given --frames is at least 1
    std::string screenshot;
    std::string dataDir;
    std::vector<ScriptedClick> clicks;
    bool help = false;
    // --record FILE: write a replay of the run; --replay FILE: play one back.
    std::string recordFile;
    std::string replayFile;

    // Service settings and tester controls (see ServiceTester).
    std::vector<std::string> serviceSettings;  // "NAME=VALUE", in flag order
    std::vector<long> interstitialFrames;      // frames at which an interstitial is forced

    // False with `error` set when a flag is unknown or its value is bad.
    bool Parse(int argc, char** argv, std::string& error);
    // Built from the flag table, so it lists exactly the flags Parse reads.
    static std::string Usage();
};

// Strict number parsing: the whole text, in range, nothing trailing.
namespace flags {
bool ParseLong(const std::string& text, long min, long max, long& out);
bool ParseUnsigned64(const std::string& text, unsigned long long& out);
bool ParseFiniteFloat(const std::string& text, float& out);
}  // namespace flags
