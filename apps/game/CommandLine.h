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
    std::optional<unsigned long long> seed;
    bool headless = false;
    bool autoplay = false;
    long frames = 0;  // 0: until quit
    int stages = 0;
    std::string screenshot;
    std::string dataDir;
    std::vector<ScriptedClick> clicks;
    bool help = false;

    // Service settings and tester controls (see ServiceTester).
    std::vector<std::string> serviceSettings;  // "NAME=VALUE", in flag order
    std::vector<long> interstitialFrames;      // frames at which an interstitial is forced

    // False with `error` set when a flag is unknown or its value is bad.
    bool Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};
