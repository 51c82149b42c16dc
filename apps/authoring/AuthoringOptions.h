#pragma once
// The authoring tool's command line.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/platform/Key.h"

enum class AuthoringMode { Generate, Edit, Effects };

struct ScriptedKey {
    long frame = 0;
    engine::Key key = engine::Key::Unknown;
};

struct ScriptedPointer {
    long frame = 0;
    float x = 0, y = 0;  // pixels from the bottom-left corner
    float dx = 0, dy = 0;  // a drag by this much over the next frames; zero for a click
};

struct AuthoringOptions {
    AuthoringMode mode = AuthoringMode::Generate;
    std::string model;   // OBJ for Generate
    std::string target;  // resource path of a target for Edit ("Targets/Dice")
    std::string out;     // where W (and --batch) saves the finished target
    std::string assets;  // assets folder (default: the source tree's)
    int cells = 16;      // cells along the model's longest side
    float voxelSize = 1.0f;
    float sensitivity = 1.0f;
    int colorLevel = 5;
    engine::Color from{1, 0, 0, 1};
    engine::Color to{0, 0, 1, 1};
    bool batch = false;
    bool dropClear = false;
    bool headless = false;
    int width = 720, height = 960;
    long frames = 0;
    std::string screenshot;
    std::vector<ScriptedKey> keys;
    std::vector<ScriptedPointer> pointers;
    bool help = false;

    bool Parse(int argc, char** argv, std::string& error);
    static const char* Usage();
};
