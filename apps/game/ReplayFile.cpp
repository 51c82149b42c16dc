/*
 * Turns a recorded run into lines of JSON and back: one header line with the start state, then
 * input entries in step order, then a line with the final step count. The line writers and the
 * parsers behind Load mirror each other, so a field changed on one side must change on the other.
 * For a recording, ReadRecords gathers the stored files that go into the header. For a replay,
 * Load checks the text first, ApplyTo then puts the recorded start into the options, and
 * PrepareDataFolder writes the stored files into a fresh folder. A refusal comes back as a reason
 * in the error string.
 */
#include "apps/game/ReplayFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "apps/game/CommandLine.h"
#include "apps/game/GameVersion.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceSettings.h"

using nlohmann::json;

namespace {

// ParseHeader compares this text exactly, so changing it makes existing recordings unreadable.
constexpr const char* kGame = "voxel-cannon replay";
// Far above any store a player builds up; a bigger one is not a record of ours.
constexpr size_t kMaxRecordBytes = 4u << 20;
constexpr long kMaxStep = std::numeric_limits<long>::max();

// A character's index here is its 6-bit value, for both directions, so the order must not change.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Packs three bytes into 24 bits and cuts them into four 6-bit digits. Record bytes may be
// anything, while a JSON string must be valid UTF-8, hence the encoding. Empty input gives an
// empty string.
std::string ToBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) v = v << 8 | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n bytes fill n + 1 digits and the rest is padding. The single byte 0x4D gives v =
        // 0x4D0000, so the digits 19 and 16, then two pads: "TQ==".
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Reverses ToBase64 and refuses anything but whole groups of four, so line breaks or missing
// padding give nullopt. An empty text is valid and gives an empty string.
std::optional<std::string> FromBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            int d = 0;
            // Padding counts only as the third or fourth character of the last group. Anywhere
            // else '=' goes on to the alphabet lookup, which does not find it.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
            } else {
                if (pad > 0) return std::nullopt;  // data after padding
                // The length of 64 keeps the string's closing zero out of the search, so a zero
                // byte in the text is refused instead of decoding as digit 64.
                const char* at = std::char_traits<char>::find(kBase64, 64, c);
                if (!at) return std::nullopt;
                d = static_cast<int>(at - kBase64);
            }
            v = v << 6 | static_cast<uint32_t>(d);
        }
        // Each pad drops one byte: "TQ==" gives v = 0x4D0000 with pad 2, so only the top byte 0x4D
        // is kept.
        for (int k = 0; k < 3 - pad; ++k) out += static_cast<char>((v >> (16 - 8 * k)) & 0xff);
    }
    return out;
}

// These names are the file format: ParseEntry compares against the same words. It knows no "quit",
// so Load would refuse a line with that name.
const char* EventName(engine::InputEventType t) {
    switch (t) {
    case engine::InputEventType::PointerDown: return "down";
    case engine::InputEventType::PointerMove: return "move";
    case engine::InputEventType::PointerUp: return "up";
    case engine::InputEventType::Wheel: return "wheel";
    case engine::InputEventType::KeyDown: return "key";
    case engine::InputEventType::Resize: return "resize";
    case engine::InputEventType::FocusLost: return "focus-lost";
    case engine::InputEventType::FocusGained: return "focus-gained";
    case engine::InputEventType::Quit:
    case engine::InputEventType::Exposed: break;  // never recorded
    }
    return "quit";
}

bool Number(const json& o, const char* name, float& out) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_number()) return false;
    const double v = it->get<double>();
    // The range is checked while the value is still a double, because converting one that a float
    // cannot hold is undefined.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

// Reads an integer within min and max, both included. A number written as 3.0 is a float to the
// JSON library and is refused. max must not be negative, since it is compared as unsigned below.
bool Whole(const json& o, const char* name, long min, long max, long& out) {
    auto it = o.find(name);
    if (it == o.end() || !it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned. Read as signed, 18446744073709551615
    // would turn into -1, so the upper limit is tested before any conversion.
    if (it->is_number_unsigned()) {
        const unsigned long long v = it->get<unsigned long long>();
        if (v > static_cast<unsigned long long>(max) || static_cast<long long>(v) < min) return false;
    } else if (it->get<long long>() < min || it->get<long long>() > max) {
        return false;
    }
    out = static_cast<long>(it->get<long long>());
    return true;
}

// An entry line; false with `error` set when it is not one.
bool ParseEntry(const json& o, ReplayEntry& e, std::string& error) {
    // The comma operator sets the error first and then returns false; the other refusals here and
    // in ParseHeader work the same way.
    if (!Whole(o, "step", 0, kMaxStep, e.step)) return error = "no step, or not a whole number of 0 or more", false;
    auto type = o.find("event");
    if (type == o.end() || !type->is_string()) return error = "no event name", false;
    const std::string name = type->get<std::string>();
    e.kind = ReplayEntry::Kind::Input;
    if (name == "bot-ending") {
        auto won = o.find("won");
        if (won == o.end() || !won->is_boolean()) return error = "a bot-ending without won true or false", false;
        e.kind = ReplayEntry::Kind::BotEnding;
        e.won = won->get<bool>();
        return true;
    }
    if (name == "down" || name == "move" || name == "up" || name == "wheel") {
        engine::Vec2 p;
        if (!Number(o, "x", p.x) || !Number(o, "y", p.y)) return error = "a pointer event without finite x and y", false;
        if (name == "wheel") {
            engine::Vec2 n;
            if (!Number(o, "dx", n.x) || !Number(o, "dy", n.y)) return error = "a wheel event without dx and dy", false;
            e.event = engine::InputEvent::Wheel(p, n);
        } else {
            e.event = name == "down" ? engine::InputEvent::PointerDown(p)
                      : name == "up" ? engine::InputEvent::PointerUp(p)
                                     : engine::InputEvent::PointerMove(p);
        }
        return true;
    }
    if (name == "key") {
        auto key = o.find("key");
        // Finds the key by comparing the names KeyName gives, the same ones EntryLine writes, so
        // renaming a key makes older recordings of it unreadable. The search starts at 1, so key
        // value 0 is not matched.
        if (key != o.end() && key->is_string())
            for (int k = 1; k < static_cast<int>(engine::Key::Count); ++k)
                if (engine::KeyName(static_cast<engine::Key>(k)) == key->get<std::string>()) {
                    e.event = engine::InputEvent::KeyDown(static_cast<engine::Key>(k));
                    return true;
                }
        return error = "a key event without a known key", false;
    }
    if (name == "resize") {
        long w = 0, h = 0;
        if (!Whole(o, "w", 1, 16384, w) || !Whole(o, "h", 1, 16384, h))
            return error = "a resize without a width and height of 1 to 16384", false;
        e.event = engine::InputEvent::Resize({static_cast<int>(w), static_cast<int>(h)});
        return true;
    }
    if (name == "focus-lost" || name == "focus-gained") {
        e.event = name == "focus-lost" ? engine::InputEvent::FocusLost() : engine::InputEvent::FocusGained();
        return true;
    }
    return error = "an unknown event \"" + name + "\"", false;
}

// Fills h as it goes, so after a false return h is half filled and must be dropped, as Load does.
bool ParseHeader(const json& o, ReplayHeader& h, std::string& error) {
    auto str = [&](const char* name) -> const json* {
        auto it = o.find(name);
        return it != o.end() && it->is_string() ? &*it : nullptr;
    };
    const json* game = str("game");
    if (!game || game->get<std::string>() != kGame) return error = "the first line is not a replay header", false;
    long format = 0;
    if (!Whole(o, "format", 0, 1000000, format)) return error = "the header has no format number", false;
    // Format and version must match exactly, and they are checked before the fields whose layout
    // or meaning depends on them.
    if (format != ReplayFile::kFormat)
        return error = "it is in replay format " + std::to_string(format) + "; this game reads format " +
                       std::to_string(ReplayFile::kFormat),
               false;
    const json* version = str("version");
    if (!version) return error = "the header names no game version", false;
    h.version = version->get<std::string>();
    if (h.version != kGameVersion)
        return error = "it was recorded by version " + h.version + " of the game; this is version " + kGameVersion,
               false;
    auto seed = o.find("seed");
    if (seed == o.end() || !seed->is_number_unsigned()) return error = "the header has no seed", false;
    h.seed = seed->get<unsigned long long>();
    long w = 0, hgt = 0;
    if (!Whole(o, "width", 64, 8192, w) || !Whole(o, "height", 64, 8192, hgt))
        return error = "the header has no window size of 64 to 8192 pixels a side", false;
    h.width = static_cast<int>(w);
    h.height = static_cast<int>(hgt);

    auto services = o.find("services");
    if (services == o.end() || !services->is_object()) return error = "the header has no service settings", false;
    // Each setting is tried on a throwaway object, so a name or value that Set refuses stops the
    // replay at loading. Only the text pairs are kept, for ApplyTo to pass on.
    engine::ServiceSettings scratch;
    for (const auto& [name, value] : services->items()) {
        std::string problem;
        if (!value.is_string() || !scratch.Set(name, value.get<std::string>(), problem))
            return error = "service setting " + name + ": " + (problem.empty() ? "not a string" : problem), false;
        h.services.emplace_back(name, value.get<std::string>());
    }
    auto records = o.find("records");
    if (records == o.end() || !records->is_object()) return error = "the header has no records", false;
    const auto& known = ReplayFile::RecordNames();
    for (const auto& [name, value] : records->items()) {
        // The names choose files to write: only the known ones, never a path.
        if (std::find(known.begin(), known.end(), name) == known.end())
            return error = "the header carries an unknown record \"" + name + "\"", false;
        std::optional<std::string> bytes;
        if (value.is_string()) bytes = FromBase64(value.get<std::string>());
        if (!bytes || bytes->size() > kMaxRecordBytes) return error = "record " + name + " is not base64 of at most 4 MiB", false;
        h.records.emplace_back(name, std::move(*bytes));
    }
    auto options = o.find("options");
    if (options == o.end() || !options->is_object()) return error = "the header has no options", false;
    auto demo = options->find("demo");
    if (demo == options->end() || !demo->is_boolean()) return error = "the options say no demo true or false", false;
    h.demo = demo->get<bool>();
    auto frames = options->find("interstitialFrames");
    if (frames == options->end() || !frames->is_array()) return error = "the options list no interstitial frames", false;
    for (const json& f : *frames) {
        // An unsigned value too big for long long reads as negative here and so fails the lower
        // limit. The upper limit keeps the cast to long exact even where long has 32 bits.
        if (!f.is_number_integer() || f.get<long long>() < 1 || f.get<long long>() > 1000000000LL)
            return error = "an interstitial frame is not a whole number of at least 1", false;
        h.interstitialFrames.push_back(static_cast<long>(f.get<long long>()));
    }
    if (!Number(*options, "loadingSeconds", h.loadingSeconds)) return error = "the options have no loading time", false;
    return true;
}

}  // namespace

// Both ReadRecords and ParseHeader go by this list, so a store file not named here is neither
// recorded nor accepted in a header.
const std::vector<std::string>& ReplayFile::RecordNames() {
    static const std::vector<std::string> names = {
        "preferences.json", "preferences.json.previous", "save.json",
        "save.json.previous", "consent.json", "consent.json.previous"};
    return names;
}

std::vector<std::pair<std::string, std::string>> ReplayFile::ReadRecords(const std::filesystem::path& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : RecordNames()) {
        std::error_code ec;
        const auto path = folder / name;
        // A store that does not exist yet is normal and is skipped without a warning.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        // The test is on the file stream, not on bytes: copying an empty file sets the fail state
        // of bytes only, so an empty store is still recorded, as an empty string.
        if (!in || bytes.str().size() > kMaxRecordBytes) {
            engine::Log::Warning("The replay leaves out {0}: it cannot be read or is over 4 MiB", path.string());
            continue;
        }
        out.emplace_back(name, bytes.str());
    }
    return out;
}

// Services and records become JSON objects, so a repeated name keeps its last value and the pairs
// load back sorted by name. The result is a single line without its newline, which the writer must
// add because Load ignores an unended last line.
std::string ReplayFile::HeaderLine(const ReplayHeader& h) {
    json services = json::object();
    for (const auto& [name, value] : h.services) services[name] = value;
    json records = json::object();
    for (const auto& [name, bytes] : h.records) records[name] = ToBase64(bytes);
    json o = {{"game", kGame},
              {"format", kFormat},
              {"version", h.version},
              {"seed", h.seed},
              {"width", h.width},
              {"height", h.height},
              {"services", services},
              {"records", records},
              {"options",
               {{"demo", h.demo}, {"interstitialFrames", h.interstitialFrames}, {"loadingSeconds", h.loadingSeconds}}}};
    return o.dump();
}

std::string ReplayFile::EntryLine(const ReplayEntry& e) {
    json o = {{"step", e.step}};
    if (e.kind == ReplayEntry::Kind::BotEnding) {
        o["event"] = "bot-ending";
        o["won"] = e.won;
        return o.dump();
    }
    const engine::InputEvent& ev = e.event;
    o["event"] = EventName(ev.type);
    switch (ev.type) {
    case engine::InputEventType::PointerDown:
    case engine::InputEventType::PointerMove:
    case engine::InputEventType::PointerUp:
        // A float widens to double exactly and is written with enough digits to read back the
        // same, so the replay gets the very position recorded.
        o["x"] = ev.position.x;
        o["y"] = ev.position.y;
        break;
    case engine::InputEventType::Wheel:
        o["x"] = ev.position.x;
        o["y"] = ev.position.y;
        o["dx"] = ev.wheel.x;
        o["dy"] = ev.wheel.y;
        break;
    case engine::InputEventType::KeyDown: o["key"] = std::string(engine::KeyName(ev.key)); break;
    case engine::InputEventType::Resize:
        o["w"] = ev.size.x;
        o["h"] = ev.size.y;
        break;
    // The focus events carry nothing beyond their name and step.
    default: break;
    }
    return o.dump();
}

std::string ReplayFile::EndLine(long steps) { return json{{"end", steps}}.dump(); }

// Reads the whole file into memory and walks it line by line: header first, then entries, then at
// most one end line. Any refusal drops the whole replay, so a caller never gets part of one.
std::optional<ReplayFile> ReplayFile::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "it cannot be opened";
        return std::nullopt;
    }
    std::stringstream all;
    all << in.rdbuf();
    const std::string text = all.str();
    ReplayFile replay;
    size_t at = 0;
    long lineNumber = 0;
    bool haveHeader = false;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos) break;  // cut off while it was written: ignored
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return std::nullopt;
        };
        // With exceptions turned off, malformed text yields a discarded value. An empty line
        // counts as malformed too.
        const json o = json::parse(line, nullptr, false);
        if (o.is_discarded() || !o.is_object()) return fail("not a JSON object");
        if (!haveHeader) {
            std::string why;
            if (!ParseHeader(o, replay.header, why)) {
                error = why;
                return std::nullopt;
            }
            haveHeader = true;
            continue;
        }
        // endStep being set marks the file as closed; a second end line is refused here as well.
        if (replay.endStep) return fail("lines after the end line");
        if (o.contains("end")) {
            long steps = 0;
            if (!Whole(o, "end", 0, kMaxStep, steps)) return fail("the end is not a whole number of steps");
            // Equal is allowed: with the last entry at step 120, an end of 120 passes and 119 is
            // refused.
            if (!replay.entries.empty() && steps < replay.entries.back().step)
                return fail("the end comes before the last entry's step");
            replay.endStep = steps;
            continue;
        }
        ReplayEntry entry;
        std::string why;
        if (!ParseEntry(o, entry, why)) return fail(why);
        // Several entries may share a step and keep their file order. Steps that never go back let
        // a reader walk the entries with one index, and let LastStep take the last entry as the
        // highest.
        if (!replay.entries.empty() && entry.step < replay.entries.back().step)
            return fail("its step comes before the one of the line above");
        replay.entries.push_back(entry);
    }
    if (!haveHeader) {
        error = "it holds no replay header";
        return std::nullopt;
    }
    return replay;
}

// A recording cut off before its end line has no endStep, so it lasts until its last entry, or 0
// steps when it has none.
long ReplayFile::LastStep() const {
    if (endStep) return *endStep;
    return entries.empty() ? 0 : entries.back().step;
}

// Stops at the first failure and leaves the files written before it in place. An existing file is
// never overwritten.
bool ReplayFile::WriteRecords(const std::filesystem::path& folder, std::string& error) const {
    for (const auto& [name, bytes] : header.records) {
        const auto path = folder / name;
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) {
            error = path.string() + " exists already";
            return false;
        }
        std::ofstream out(path, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffered bytes, so a write that fails only then, as on a full disk,
        // still shows in the check below.
        out.close();
        if (!out) {
            error = path.string() + " could not be written";
            return false;
        }
    }
    return true;
}

void ReplayFile::ApplyTo(CommandLine& options) const {
    options.seed = header.seed;
    options.width = header.width;
    options.height = header.height;
    options.demo = header.demo;
    options.interstitialFrames = header.interstitialFrames;
    options.loadingSeconds = header.loadingSeconds;
    // The recorded entries already hold the input to play, so the bot and scripted clicks are
    // turned off, or they would add input of their own.
    options.autoplay = false;
    options.clicks.clear();
    options.serviceSettings.clear();
    for (const auto& [name, value] : header.services) options.serviceSettings.push_back(name + "=" + value);
}

// With given false, folder is only an output and receives the new temporary path; otherwise it
// names the folder to use, which must be missing or empty.
bool ReplayFile::PrepareDataFolder(std::filesystem::path& folder, bool given, std::string& error) const {
    std::error_code ec;
    if (!given) {
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "voxel-cannon-replay-XXXXXX").string();
        // mkdtemp replaces the six X characters inside pattern itself, so the string must be
        // writable and holds the real path afterwards.
        if (ec || !::mkdtemp(pattern.data())) {
            error = "no temporary data folder could be made for it";
            return false;
        }
        folder = pattern;
    } else if (std::filesystem::exists(folder, ec) && !std::filesystem::is_empty(folder, ec)) {
        error = "its data folder " + folder.string() + " is not empty; a replay starts in a fresh one";
        // create_directories also returns false when the folder is already there, so only false
        // together with an error code is a failure.
        return false;
    } else if (!std::filesystem::create_directories(folder, ec) && ec) {
        error = "its data folder " + folder.string() + " could not be made: " + ec.message();
        return false;
    }
    return WriteRecords(folder, error);
}
