/*
 * Turns argv into the fields of a CommandLine and builds the help text, both from the one table
 * kFlags. Parse offers each argument to ServiceFlags first, then looks it up in the table, takes
 * the next argument as the value if the row names one, and calls the row's apply. The apply
 * functions check text with the strict number parsers in flags and write their field only once the
 * whole value has passed. Combinations of flags are judged after the loop, so their order on the
 * command line does not matter.
 */
#include "apps/game/CommandLine.h"

#include "apps/game/ServiceFlags.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace flags {

// Accepts a decimal number only if it fills the whole string and lies in min to max, both
// included: "12x" stops strtol at the x, so end falls short and it is refused. Leading space is
// refused by hand because strtol would skip it. On failure out keeps its old value.
bool ParseLong(const std::string& text, long min, long max, long& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a stale ERANGE would
    // refuse a good number.
    errno = 0;
    const long n = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size() || n < min || n > max) return false;
    out = n;
    return true;
}

bool ParseUnsigned64(const std::string& text, unsigned long long& out) {
    // strtoull accepts "-1" as a huge number; only digits are a seed.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long n = std::strtoull(text.c_str(), &end, 10);
    // With only digits left, this catches overflow: 18446744073709551616 is one too many and gives
    // ERANGE.
    if (errno == ERANGE || end != text.c_str() + text.size()) return false;
    out = n;
    return true;
}

// strtof also reads "inf" and "nan", which the isfinite test turns away, so callers can compare
// the result with plain range checks.
bool ParseFiniteFloat(const std::string& text, float& out) {
    if (text.empty() || std::isspace(static_cast<unsigned char>(text[0]))) return false;
    char* end = nullptr;
    errno = 0;
    const float f = std::strtof(text.c_str(), &end);
    if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(f)) return false;
    out = f;
    return true;
}

}  // namespace flags

namespace {

// One row per flag. `value` names the flag's argument (null: a switch);
// `apply` returns false with `error` set when the value is bad.
struct Flag {
    const char* name;
    // Being null or not also decides whether Parse consumes the following argument.
    const char* value;
    const char* help;
    bool (*apply)(CommandLine& o, const std::string& v, std::string& error);
};

// Returns false so that a handler can set its message and refuse in one return statement.
bool Fail(std::string& error, const char* message) {
    error = message;
    return false;
}

// Splits at the first x: "540x960" has it at index 3, giving "540" and "960". In "540x960x2" the
// second part is "960x2", which ParseLong refuses. The npos test must come first, since npos + 1
// wraps to 0 and the height would be read from the whole text.
bool ApplySize(CommandLine& o, const std::string& v, std::string& error) {
    const size_t x = v.find('x');
    long w = 0, h = 0;
    if (x == std::string::npos || !flags::ParseLong(v.substr(0, x), 64, 8192, w) ||
        !flags::ParseLong(v.substr(x + 1), 64, 8192, h))
        return Fail(error, "--size wants WxH, each 64 to 8192, e.g. 540x960");
    o.width = static_cast<int>(w);
    o.height = static_cast<int>(h);
    return true;
}

bool ApplySeed(CommandLine& o, const std::string& v, std::string& error) {
    unsigned long long n = 0;
    if (!flags::ParseUnsigned64(v, n)) return Fail(error, "--seed wants a whole number from 0 to 18446744073709551615");
    o.seed = n;
    return true;
}

bool ApplyFrames(CommandLine& o, const std::string& v, std::string& error) {
    long n = 0;
    if (!flags::ParseLong(v, 1, 1000000000L, n)) return Fail(error, "--frames wants a whole number of at least 1");
    o.frames = n;
    return true;
}

// For "120:270,480" the colon is at 3 and the comma at 7, so X is the 3 characters from index 4
// and Y starts at 8. The comma is searched for from the colon on, which keeps the length comma -
// colon - 1 from wrapping below zero.
bool ApplyClick(CommandLine& o, const std::string& v, std::string& error) {
    const size_t colon = v.find(':');
    const size_t comma = v.find(',', colon == std::string::npos ? 0 : colon);
    ScriptedClick c;
    if (colon == std::string::npos || comma == std::string::npos ||
        !flags::ParseLong(v.substr(0, colon), 1, 1000000000L, c.frame) ||
        !flags::ParseFiniteFloat(v.substr(colon + 1, comma - colon - 1), c.x) ||
        !flags::ParseFiniteFloat(v.substr(comma + 1), c.y))
        return Fail(error, "--click wants FRAME:X,Y (a frame of at least 1, two finite numbers)");
    // Repeating the flag adds another click, kept in command line order and not sorted by frame;
    // for the flags that set a single field the last one given wins.
    o.clicks.push_back(c);
    return true;
}

// The rows appear in the help in this order. The lambdas capture nothing, which lets them convert
// to the plain function pointer in apply.
const Flag kFlags[] = {
    {"--windowed", nullptr, "play in a window (default)",
     [](CommandLine& o, const std::string&, std::string&) {
         o.windowed = true;
         return true;
     }},
    {"--fullscreen", nullptr, "play full screen",
     [](CommandLine& o, const std::string&, std::string&) {
         o.windowed = false;
         return true;
     }},
    {"--size", "WxH", "window size in pixels (default 540x960)", ApplySize},
    {"--seed", "N", "seed the random generator (a headless run replays from it); default: from the clock, logged", ApplySeed},
    {"--headless", nullptr, "no window and no sound; runs as fast as it can",
     [](CommandLine& o, const std::string&, std::string&) {
         o.headless = true;
         return true;
     }},
    {"--frames", "N", "stop after N frames (at least 1)", ApplyFrames},
    {"--autoplay", nullptr, "a bot plays: headless as fast as it can, in a window as an attract mode",
     [](CommandLine& o, const std::string&, std::string&) {
         o.autoplay = true;
         return true;
     }},
    {"--stages", "N", "with --autoplay: quit after N finished stage attempts (at least 1)",
     [](CommandLine& o, const std::string& v, std::string& error) {
         long n = 0;
         if (!flags::ParseLong(v, 1, 1000000L, n)) return Fail(error, "--stages wants a whole number of at least 1");
         o.stages = static_cast<int>(n);
         return true;
     }},
    {"--bot-aim-error", "PX", "with --autoplay: the bot's release point strays by a seeded Gaussian of PX pixels at 540x960, its pause varies",
     [](CommandLine& o, const std::string& v, std::string& error) {
         float px = 0;
         if (!flags::ParseFiniteFloat(v, px) || px < 0 || px > 1000)
             return Fail(error, "--bot-aim-error wants pixels from 0 to 1000");
         o.botAimError = px;
         return true;
     }},
    {"--demo", nullptr, "the engine demo (a spinning target to click) instead of the game",
     [](CommandLine& o, const std::string&, std::string&) {
         o.demo = true;
         return true;
     }},
    {"--screenshot", "PATH", "write the last frame as PNG at quit (needs a window)",
     [](CommandLine& o, const std::string& v, std::string& error) {
         // Parse reads an empty screenshot as "not asked for", so an empty path is refused here
         // rather than silently ignored.
         if (v.empty()) return Fail(error, "--screenshot wants a file path");
         o.screenshot = v;
         return true;
     }},
    {"--click", "FRAME:X,Y", "a scripted click at that frame (pixels from bottom-left)", ApplyClick},
    {"--data-dir", "DIR", "where the saved progress lives",
     [](CommandLine& o, const std::string& v, std::string& error) {
         if (v.empty()) return Fail(error, "--data-dir wants a folder");
         o.dataDir = v;
         return true;
     }},
    {"--record", "FILE", "write a replay of this run to FILE (input, seed, settings, starting records)",
     [](CommandLine& o, const std::string& v, std::string& error) {
         if (v.empty()) return Fail(error, "--record wants a file path");
         o.recordFile = v;
         return true;
     }},
    {"--replay", "FILE", "play a recorded run again, windowed or headless, into a fresh --data-dir (default: a new temporary one)",
     [](CommandLine& o, const std::string& v, std::string& error) {
         // Refused when empty because Parse takes an empty replayFile to mean no replay, and would
         // then skip the clash check.
         if (v.empty()) return Fail(error, "--replay wants a file path");
         o.replayFile = v;
         return true;
     }},
    {"--help", nullptr, "this text",
     [](CommandLine& o, const std::string&, std::string&) {
         // Only notes the request; parsing goes on, so a bad flag after it still makes Parse fail.
         o.help = true;
         return true;
     }},
};

}  // namespace

std::string CommandLine::Usage() {
    std::string out = "Usage: voxel-cannon [options]\n";
    for (const Flag& f : kFlags) {
        std::string left = std::string("  ") + f.name + (f.value ? std::string(" ") + f.value : "");
        // Pads the left part to 24 characters so the help texts line up: "  --size WxH" is 12 long
        // and gets 12 spaces. A longer one gets a single space instead.
        if (left.size() < 24) left.resize(24, ' ');
        else left += ' ';
        out += left + f.help + "\n";
    }
    out += ServiceFlags::Usage();
    out += "\nEnvironment:\n"
           "  VC_ASSETS_DIR         the assets folder to load content from (default: an \"assets\"\n"
           "                        folder beside the executable or above it)\n";
    return out;
}

// Returns false with error set at the first bad argument; fields set by earlier flags keep their
// new values then.
bool CommandLine::Parse(int argc, char** argv, std::string& error) {
    // A replay brings its own start and input: flags that would change them are refused with it.
    static constexpr const char* kNotWithReplay[] = {"--record", "--autoplay", "--stages", "--seed", "--size",
                                                     "--demo", "--click", "--service", "--show-interstitial"};
    // Holds the first flag that cannot go with a replay. It is judged only after the loop, since
    // --replay may come later.
    std::string clash;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        for (const char* name : kNotWithReplay)
            if (a == name && clash.empty()) clash = a;
        // The clash test above must run before this, because flags handled here skip the rest of
        // the loop body.
        if (const auto r = ServiceFlags::Parse(argc, argv, i, *this, error); r != ServiceFlags::Result::NotMine) {
            if (r == ServiceFlags::Result::Bad) return false;
            continue;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : kFlags)
            if (a == f.name || (a == "-h" && std::string(f.name) == "--help")) flag = &f;
        if (!flag) {
            error = "unknown option " + a;
            return false;
        }
        std::string value;
        if (flag->value) {
            if (i + 1 >= argc) {
                error = a + " needs a value (" + flag->value + ")";
                return false;
            }
            // Takes the next argument whatever it looks like, even with leading dashes. Advancing
            // i keeps it from being read as a flag or counted as a clash.
            value = argv[++i];
        }
        if (!flag->apply(*this, value, error)) return false;
    }
    // With "--seed 5 --replay run" clash is "--seed", and the message names it.
    if (!replayFile.empty() && !clash.empty()) {
        error = clash + " does not go with --replay: the replay brings its own seed, size, settings and input";
        return false;
    }
    if (headless && !screenshot.empty()) {
        error = "--screenshot needs a window; a --headless run draws no pixels";
        return false;
    }
    return true;
}
