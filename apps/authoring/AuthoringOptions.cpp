/*
 * Turns the command line into an AuthoringOptions. Parse walks the words from left to right,
 * writes each value into its field and stops at the first bad one with a message in error; the
 * requirements that span several options are checked once all words are read. The small parsers
 * above it accept a text only as a whole, so a number with trailing letters is refused instead of
 * cut short.
 */
#include "apps/authoring/AuthoringOptions.h"

#include <cstdlib>
#include <sstream>

namespace {

// strtof leaves end at the first character it could not use, so "1.5x" fails on the x. Empty text
// needs its own test, because there end already points at the terminator. The output is written
// even on failure.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
}

// A number too large for long comes back as the largest long instead of failing, so callers that
// need an upper limit must test the range themselves.
bool ParseLong(const std::string& s, long& out) {
    char* end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    return end && *end == '\0' && !s.empty();
}

bool ParseColor(const std::string& s, engine::Color& out) {
    std::stringstream in(s);
    std::string part;
    // Alpha starts at 1, so "0.5,0,1" gives an opaque colour from three parts.
    float v[4] = {0, 0, 0, 1};
    int n = 0;
    while (std::getline(in, part, ',')) {
        // The count is tested first, which keeps a fifth part from being written past the array.
        // The caller's colour is assigned only at the end, so a refused text leaves it unchanged.
        if (n >= 4 || !ParseFloat(part, v[n]) || v[n] < 0 || v[n] > 1) return false;
        ++n;
    }
    if (n < 3) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

engine::Key ParseKey(const std::string& s) {
    if (s == "Return" || s == "Enter") return engine::Key::Return;
    if (s == "Space") return engine::Key::Space;
    if (s.size() == 1) return engine::KeyFromChar(s[0]);
    // Unknown is the failure value; the --key option refuses it.
    return engine::Key::Unknown;
}

}  // namespace

// The defaults quoted here are typed by hand and must be kept in step with the field initialisers
// in AuthoringOptions, such as 16 cells and colour level 5.
const char* AuthoringOptions::Usage() {
    return "usage: voxel-author MODEL.obj [options]    the voxel model generator on a textured model\n"
           "       voxel-author --edit TARGET [options] the object editor on a finished target (\"Targets/Dice\")\n"
           "       voxel-author --effects               the test effects\n"
           "options:\n"
           "  --cells N           cells along the model's longest side (default 16): the model is scaled so\n"
           "                      that they fit at voxel size 1 with the generator at scale 1\n"
           "  --voxel-size S      the generator's voxelSize (default 1)\n"
           "  --sensitivity F     the generator's voxelSensitivity (default 1)\n"
           "  --color-level L     the generator's colorLevel (default 5)\n"
           "  --from R,G,B[,A]    the object editor's colour to replace (default 1,0,0,1)\n"
           "  --to R,G,B[,A]      the object editor's replacement colour (default 0,0,1,1)\n"
           "  --out FILE          where W saves the finished target (a template the catalogue can name)\n"
           "  --batch             run the four steps without a window and save to --out\n"
           "  --drop-clear        before the last step, deactivate the cells painted clear\n"
           "  --assets DIR        the assets folder (default: the source tree's)\n"
           "  --headless, --size WxH, --frames N, --screenshot PATH\n"
           "  --key FRAME:KEY     a scripted key press (Return, Space, A..Z)\n"
           "  --click FRAME:X,Y   a scripted click; --drag FRAME:X,Y,DX,DY a scripted drag\n"
           "keys: Return steps the generator (then repaints in the editor), C recolours, A counts colours,\n"
           "      S adds piece colliders, H hides the source model, X deactivates cells painted clear,\n"
           "      W saves; drag to orbit, click a cell to deactivate it.\n";
}

// A repeated option overwrites the earlier value, except that --key, --click and --drag add to
// their lists. When false is returned, fields read before the error keep their new values.
bool AuthoringOptions::Parse(int argc, char** argv, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the next word and moves i past it, so the loop does not read it again as an
        // option. The word is taken as it is, even if it begins with a dash.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a bad option later on the line is still reported.
            help = true;
        } else if (a == "--edit") {
            mode = AuthoringMode::Edit;
            if (!value(target)) return false;
        } else if (a == "--effects") {
            mode = AuthoringMode::Effects;
        } else if (a == "--out") {
            if (!value(out)) return false;
        } else if (a == "--assets") {
            if (!value(assets)) return false;
        } else if (a == "--cells") {
            long n = 0;
            // The range is checked while the number is still a long, which makes the cast to int
            // below lossless. A missing value ends up with this message too, replacing the one set
            // by value.
            if (!value(v) || !ParseLong(v, n) || n < 1 || n > 256) {
                error = "--cells takes a whole number from 1 to 256";
                return false;
            }
            cells = static_cast<int>(n);
        } else if (a == "--voxel-size") {
            // Written as "not above 0" so that NaN, which strtof accepts as text, is refused as
            // well.
            if (!value(v) || !ParseFloat(v, voxelSize) || !(voxelSize > 0.0f)) {
                error = "--voxel-size takes a number above 0, not '" + v + "'";
                return false;
            }
        } else if (a == "--sensitivity") {
            if (!value(v) || !ParseFloat(v, sensitivity) || !(sensitivity > 0.0f)) {
                error = "--sensitivity takes a number above 0";
                return false;
            }
        } else if (a == "--color-level") {
            long n = 0;
            if (!value(v) || !ParseLong(v, n) || n < 0 || n > 256) {
                error = "--color-level takes a whole number from 0 to 256";
                return false;
            }
            colorLevel = static_cast<int>(n);
        } else if (a == "--from" || a == "--to") {
            if (!value(v) || !ParseColor(v, a == "--from" ? from : to)) {
                error = a + " takes R,G,B or R,G,B,A with each channel from 0 to 1";
                return false;
            }
        } else if (a == "--batch") {
            batch = true;
            // RunBatch depends on the headless platform, so the two flags are set together.
            headless = true;
        } else if (a == "--drop-clear") {
            dropClear = true;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--size") {
            // Both numbers must be read and reach 64: "800x600" passes, "800" yields only one
            // number, and "800x32" is too low.
            if (!value(v) || std::sscanf(v.c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64) {
                error = "--size takes WxH";
                return false;
            }
        } else if (a == "--frames") {
            // Zero is allowed and means no limit on the number of frames.
            if (!value(v) || !ParseLong(v, frames) || frames < 0) {
                error = "--frames takes a whole number";
                return false;
            }
        } else if (a == "--screenshot") {
            if (!value(screenshot)) return false;
        } else if (a == "--key") {
            ScriptedKey k;
            // A missing value is treated like a missing colon. For "30:Return" the part before the
            // colon gives frame 30 and the rest gives Key::Return; the key is parsed only after
            // the frame number is accepted.
            const size_t colon = value(v) ? v.find(':') : std::string::npos;
            if (colon == std::string::npos || !ParseLong(v.substr(0, colon), k.frame) ||
                (k.key = ParseKey(v.substr(colon + 1))) == engine::Key::Unknown) {
                error = "--key takes FRAME:KEY";
                return false;
            }
            keys.push_back(k);
        } else if (a == "--click" || a == "--drag") {
            ScriptedPointer p;
            const bool drag = a == "--drag";
            // sscanf returns how many fields it filled, and the count must match exactly.
            // "30:100,200" fills 3 and suits --click; "30:100,200,50,0" fills 5 and suits --drag;
            // four fields suit neither.
            const int want = drag ? 5 : 3;
            if (!value(v) || std::sscanf(v.c_str(), "%ld:%f,%f,%f,%f", &p.frame, &p.x, &p.y, &p.dx, &p.dy) != want) {
                error = drag ? "--drag takes FRAME:X,Y,DX,DY" : "--click takes FRAME:X,Y";
                return false;
            }
            pointers.push_back(p);
        } else if (!a.empty() && a[0] == '-') {
            error = "unknown option " + a;
            return false;
        } else if (model.empty()) {
            model = a;
        } else {
            error = "one model at a time (got '" + model + "' and '" + a + "')";
            return false;
        }
    }
    // Help needs no model or output file, so the checks below are skipped.
    if (help) return true;
    // Edit and Effects runs need no model. Batch with either of them passes here and is turned
    // down later by RunBatch, which finds no generator.
    if (mode == AuthoringMode::Generate && model.empty()) {
        error = "name a model (an OBJ file with its texture), --edit TARGET or --effects";
        return false;
    }
    if (batch && out.empty()) {
        error = "--batch needs --out FILE";
        return false;
    }
    return true;
}
