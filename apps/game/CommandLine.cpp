#include "apps/game/CommandLine.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "apps/game/ServiceFlags.h"

namespace {
bool ToLong(const char* s, long& out) {
    char* end = nullptr;
    out = std::strtol(s, &end, 10);
    return end && *end == '\0' && end != s;
}
}  // namespace

namespace {
const char* BaseUsage() {
    return "Usage: voxel-cannon [options]\n"
           "  --windowed            play in a window (default)\n"
           "  --fullscreen          play full screen\n"
           "  --size WxH            window size in pixels (default 540x960)\n"
           "  --seed N              seed the random generator (replays)\n"
           "  --headless            no window and no sound\n"
           "  --autoplay            a bot aims and fires\n"
           "  --frames N            stop after N frames\n"
           "  --stages N            stop after N stages\n"
           "  --screenshot PATH     write the last frame as PNG\n"
           "  --click FRAME:X,Y     a scripted click at that frame (pixels from bottom-left)\n"
           "  --data-dir DIR        where the saved progress lives\n"
           "  --help                this text\n";
}
}  // namespace

const char* CommandLine::Usage() {
    static const std::string text = std::string(BaseUsage()) + ServiceFlags::Usage();
    return text.c_str();
}

bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        if (const auto r = ServiceFlags::Parse(argc, argv, i, *this, error); r != ServiceFlags::Result::NotMine) {
            if (r == ServiceFlags::Result::Bad) return false;
            continue;
        }
        const std::string a = argv[i];
        auto value = [&](const char*& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--help" || a == "-h") help = true;
        else if (a == "--windowed") windowed = true;
        else if (a == "--fullscreen") windowed = false;
        else if (a == "--headless") headless = true;
        else if (a == "--autoplay") autoplay = true;
        else if (a == "--size") {
            if (!value(v)) return false;
            if (std::sscanf(v, "%dx%d", &width, &height) != 2 || width < 64 || height < 64 || width > 8192 ||
                height > 8192) {
                error = "--size wants WxH, e.g. 540x960";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            long n = 0;
            if (!ToLong(v, n) || n < 0) {
                error = "--seed wants a whole number";
                return false;
            }
            seed = static_cast<unsigned long long>(n);
        } else if (a == "--frames" || a == "--stages") {
            if (!value(v)) return false;
            long n = 0;
            if (!ToLong(v, n) || n < 0) {
                error = a + " wants a whole number";
                return false;
            }
            if (a == "--frames") frames = n;
            else stages = static_cast<int>(n);
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            screenshot = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            dataDir = v;
        } else if (a == "--click") {
            if (!value(v)) return false;
            ScriptedClick c;
            if (std::sscanf(v, "%ld:%f,%f", &c.frame, &c.x, &c.y) != 3 || c.frame < 0) {
                error = "--click wants FRAME:X,Y";
                return false;
            }
            clicks.push_back(c);
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}
