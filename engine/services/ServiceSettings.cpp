/*
 * Keeps the desktop services' settings as text, checked against one table of known names, types
 * and limits. MakeKnown builds that table and Reset fills the values from its defaults.
 * Command-line assignments and files both end in Set, which looks the name up, lets Normalise
 * check the value and rewrite it in its stored spelling, and then stores it. The getters fetch
 * that text through Raw and convert it on each call. A mutex guards the values, while the table
 * does not change once built.
 */
#include "engine/services/ServiceSettings.h"

#include <fmt/format.h>

#include <cassert>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/store/JsonFileReader.h"
#include "engine/core/Portability.h"

namespace engine {

namespace {

// Reset copies defaultValue into the store without calling Normalise, so the default has to be in
// the stored spelling already, here exactly "true" or "false".
SettingInfo Bool(std::string name, bool value, std::string help) {
    SettingInfo s;
    s.name = std::move(name);
    s.type = SettingType::Bool;
    s.defaultValue = value ? "true" : "false";
    s.help = std::move(help);
    return s;
}
SettingInfo Int(std::string name, int value, int minimum, int maximum, std::string help) {
    SettingInfo s;
    s.name = std::move(name);
    s.type = SettingType::Int;
    s.defaultValue = std::to_string(value);
    s.minimum = minimum;
    s.maximum = maximum;
    s.help = std::move(help);
    return s;
}
// The default comes as text so that it is kept and shown as written: "1" stays "1", where
// std::to_string on a double would give "1.000000".
SettingInfo Number(std::string name, std::string value, double minimum, double maximum, std::string help) {
    SettingInfo s;
    s.name = std::move(name);
    s.type = SettingType::Number;
    s.defaultValue = std::move(value);
    s.minimum = minimum;
    s.maximum = maximum;
    s.help = std::move(help);
    return s;
}
SettingInfo Choice(std::string name, std::vector<std::string> choices, std::string help) {
    SettingInfo s;
    s.name = std::move(name);
    s.type = SettingType::Choice;
    // The first choice is the default, so the list must not be empty. It has to be read before the
    // next line moves the list away.
    s.defaultValue = choices.front();
    s.choices = std::move(choices);
    s.help = std::move(help);
    return s;
}
// `pattern` names a character class checked by ValidString.
SettingInfo String(std::string name, std::string value, std::string pattern, std::string help) {
    SettingInfo s;
    s.name = std::move(name);
    s.type = SettingType::String;
    s.defaultValue = std::move(value);
    s.pattern = std::move(pattern);
    s.help = std::move(help);
    return s;
}

// The order here is the order of the help text. The dots in a name matter too: they are the
// nesting levels a settings file can use.
std::vector<SettingInfo> MakeKnown() {
    std::vector<SettingInfo> k;
    k.push_back(Bool("ads.enabled", true, "adverts are served at all (false: every load fails)"));
    k.push_back(Bool("ads.test", false, "the ad manager requests its test unit identifiers"));
    k.push_back(Number("ads.fill", "1", 0, 1, "share of advert loads that fill, 0 to 1"));
    k.push_back(Int("ads.latency_ms", 600, 0, 60000, "milliseconds an advert load takes"));
    k.push_back(Int("ads.seed", 1, 0, 2147483647, "seed of the fill draws (repeatable runs)"));
    k.push_back(Number("ads.countdown_s", "5", 0, 120, "seconds before a full-screen advert may be closed"));
    k.push_back(Number("ads.reward_s", "10", 0, 300, "seconds a rewarded advert runs before it pays its reward"));
    k.push_back(Int("ads.paid_micros", 1500, 0, 1000000000, "value each impression reports, in micros"));
    k.push_back(String("ads.currency", "USD", "currency", "currency code each impression reports"));
    // Adds a load counter for each format and a show counter for all but the banner, for example
    // ads.fail.rewarded.load and ads.fail.rewarded.show, but just ads.fail.banner.load.
    for (const char* format : {"interstitial", "rewarded", "app_open", "banner"}) {
        k.push_back(Int(fmt::format("ads.fail.{}.load", format), 0, 0, 1000000,
                        fmt::format("the next N {} loads fail", format)));
        if (std::string(format) != "banner")
            k.push_back(Int(fmt::format("ads.fail.{}.show", format), 0, 0, 1000000,
                            fmt::format("the next N {} adverts fail to open", format)));
    }
    // Each row holds the format's name as used in the setting, the default test identifier and the
    // default production identifier. The defaults skip validation, so new ones should fit the
    // "unit" pattern by hand.
    const char* units[][3] = {
        {"interstitial", "house-test/interstitial", "voxelcannon/interstitial-main"},
        {"rewarded", "house-test/rewarded", "voxelcannon/rewarded-main"},
        {"app_open", "house-test/app-open", "voxelcannon/app-open-main"},
        {"banner", "house-test/banner", "voxelcannon/banner-main"},
    };
    for (const auto& u : units) {
        k.push_back(String(fmt::format("ads.unit.{}.test", u[0]), u[1], "unit",
                           fmt::format("test unit identifier of the {} advert", u[0])));
        k.push_back(String(fmt::format("ads.unit.{}", u[0]), u[2], "unit",
                           fmt::format("production unit identifier of the {} advert", u[0])));
    }
    k.push_back(Bool("net.reachable", true, "the network is reachable (the N key toggles it)"));
    k.push_back(Choice("net.kind", {"lan", "carrier"}, "how a reachable network is reached"));
    k.push_back(Bool("consent.required", true, "the user must be asked for consent"));
    k.push_back(Bool("consent.privacy_options", true, "privacy options must be offered"));
    k.push_back(Int("consent.latency_ms", 200, 0, 60000, "milliseconds a consent reply takes"));
    for (const char* op : {"update", "load", "show", "privacy"})
        k.push_back(Bool(fmt::format("consent.fail.{}", op), false,
                         fmt::format("the consent service fails every {}", op)));
    k.push_back(Choice("review.result", {"success", "no_info", "error", "throw"},
                       "how a review request ends"));
    k.push_back(Int("review.latency_ms", 300, 0, 60000, "milliseconds a review request takes"));
    k.push_back(Choice("deps.status", {"available", "missing", "disabled", "updating", "other"},
                       "what the app-services dependency check reports"));
    k.push_back(Int("deps.latency_ms", 100, 0, 60000, "milliseconds the dependency check takes"));
    k.push_back(String("app.id", "org.voxelcannon.game", "package", "the application identifier (package name)"));
    k.push_back(String("store.host", "store.voxelcannon.example", "host", "host of the store page's web address"));
    k.push_back(Bool("url.open", true, "hand opened addresses to the desktop (false: only log them)"));
    return k;
}

// Spellings are matched exactly, so "True" is refused. On failure `out` is left as it was.
bool ParseBool(std::string_view v, bool& out) {
    if (v == "true" || v == "1" || v == "yes" || v == "on") out = true;
    else if (v == "false" || v == "0" || v == "no" || v == "off") out = false;
    else return false;
    return true;
}

bool ParseNumber(std::string_view v, double& out) {
    if (v.empty()) return false;
    const char* end = v.data() + v.size();
    auto [p, ec] = std::from_chars(v.data(), end, out);
    // The whole text must be used up, which refuses "5s", and from_chars takes no leading space or
    // plus sign. It does accept "inf" and "nan", so the finite check is needed to keep them out of
    // the range comparisons.
    return ec == std::errc() && p == end && std::isfinite(out);
}

bool ValidString(const std::string& pattern, std::string_view v) {
    auto all = [&](auto ok) {
        // The cast matters: the <cctype> functions are undefined for negative values, which a
        // plain char can hold for bytes above 127.
        for (char c : v)
            if (!ok(static_cast<unsigned char>(c))) return false;
        return true;
    };
    auto alnum = [](unsigned char c) { return std::isalnum(c) != 0; };
    // Applies to every pattern, so no string setting can be set to empty text. The limit of 200
    // counts bytes.
    if (v.empty() || v.size() > 200) return false;
    if (pattern == "currency") return v.size() == 3 && all([](unsigned char c) { return c >= 'A' && c <= 'Z'; });
    if (pattern == "unit") return all([&](unsigned char c) { return alnum(c) || c == '-' || c == '_' || c == '/' || c == '.'; });
    if (pattern == "package") {
        // Dot-separated names that start with a letter: "org.voxelcannon.game".
        if (v.front() == '.' || v.back() == '.' || v.find("..") != std::string_view::npos) return false;
        // True while the next character would begin a name. In "org.2d" the dot sets it again, and
        // the 2 is then refused because it is not a letter; "org.d2" passes.
        bool start = true;
        for (char ch : v) {
            const auto c = static_cast<unsigned char>(ch);
            if (c == '.') start = true;
            else if (start && !std::isalpha(c)) return false;
            else if (!alnum(c) && c != '_') return false;
            else start = false;
        }
        return true;
    }
    if (pattern == "host") {
        if (v.front() == '.' || v.back() == '.' || v.front() == '-' || v.find("..") != std::string_view::npos) return false;
        return all([&](unsigned char c) { return alnum(c) || c == '-' || c == '.'; });
    }
    // A pattern not handled above accepts any text within the length limit, so a new pattern name
    // needs its own branch here and in Describe.
    return true;
}

// The wording has to read well after "wants" in Set's error message and inside the brackets of the
// help text.
std::string Describe(const SettingInfo& s) {
    switch (s.type) {
        case SettingType::Bool: return "true or false";
        case SettingType::Int: return fmt::format("a whole number from {} to {}", s.minimum, s.maximum);
        case SettingType::Number: return fmt::format("a number from {} to {}", s.minimum, s.maximum);
        case SettingType::Choice: {
            std::string out = "one of";
            for (const auto& c : s.choices) out += " " + c;
            return out;
        }
        case SettingType::String:
            if (s.pattern == "currency") return "three capital letters";
            if (s.pattern == "unit") return "letters, digits and - _ / .";
            if (s.pattern == "package") return "dot-separated names of letters, digits and _";
            if (s.pattern == "host") return "a host name (letters, digits, - and .)";
            return "text";
    }
    return "a value";
}

// The value in its stored spelling, or false.
bool Normalise(const SettingInfo& s, std::string_view value, std::string& out) {
    switch (s.type) {
        case SettingType::Bool: {
            bool b = false;
            if (!ParseBool(value, b)) return false;
            out = b ? "true" : "false";
            return true;
        }
        case SettingType::Int: {
            double d = 0;
            // Parsing as a double lets "5.0" and "5e0" through as whole numbers, both stored as
            // "5", while 5.5 fails the floor test. The limits come from int parameters, so an
            // accepted value also fits the int that GetInt returns.
            if (!ParseNumber(value, d) || d != std::floor(d) || d < s.minimum || d > s.maximum) return false;
            out = std::to_string(static_cast<long long>(d));
            return true;
        }
        case SettingType::Number: {
            double d = 0;
            if (!ParseNumber(value, d) || d < s.minimum || d > s.maximum) return false;
            // Keeps the caller's spelling instead of formatting the double again. GetNumber parses
            // it with the same from_chars, so it reads back the value that was checked here.
            out = std::string(value);
            return true;
        }
        case SettingType::Choice:
            for (const auto& c : s.choices)
                if (c == value) {
                    out = c;
                    return true;
                }
            return false;
        case SettingType::String:
            if (!ValidString(s.pattern, value)) return false;
            out = std::string(value);
            return true;
    }
    return false;
}

// What goes into a message of text that came from outside: enough to
// recognise it, never a whole 10 MB value.
std::string Shorten(std::string_view text) {
    constexpr size_t kShown = 40;
    if (text.size() <= kShown) return std::string(text);
    // Index of the first byte left out; it exists because the text is longer than 40 bytes. If a
    // three-byte character covers bytes 39 to 41, the loop steps back from 40 to 39 and drops that
    // character whole.
    size_t cut = kShown;
    // Not in the middle of a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return fmt::format("{}... ({} bytes)", text.substr(0, cut), text.size());
}

// The file is one object of settings, nested by the parts of their names; the
// deepest real name has four parts.
constexpr int kMaxFileDepth = 8;
// 1,048,576 bytes, passed to the reader as its size limit.
constexpr size_t kMaxFileBytes = 1u << 20;

// Every leaf of `root` with its dotted name, depth first in key order (a
// later entry for the same name wins), without recursion.
void Flatten(const nlohmann::json& root, std::vector<std::pair<std::string, const nlohmann::json*>>& out) {
    struct Level {
        const nlohmann::json* object;
        nlohmann::json::const_iterator next;
        std::string prefix;
    };
    // An explicit stack of objects still being walked, with the position reached in each. The
    // pointers put into `out` refer to nodes inside `root`, so `root` has to outlive them
    // unchanged.
    std::vector<Level> levels;
    levels.push_back({&root, root.cbegin(), ""});
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.object->cend()) {
            levels.pop_back();
            continue;
        }
        // The position moves on before anything is pushed: a push can reallocate the vector and
        // leave `level` dangling, so `level` must not be used after it.
        const auto it = level.next++;
        // A key may contain dots itself. This lets one file set both ads.unit.banner, as a string,
        // and ads.unit.banner.test, by writing "banner" and "banner.test" as two keys under
        // "unit".
        std::string name = level.prefix.empty() ? it.key() : level.prefix + "." + it.key();
        // An empty object adds no entry. An array counts as a leaf and is passed on whole.
        if (it->is_object()) levels.push_back({&*it, it->cbegin(), std::move(name)});
        else out.emplace_back(std::move(name), &*it);
    }
}

}  // namespace

const std::vector<SettingInfo>& ServiceSettings::Known() {
    // Built on first use and constant afterwards, so the pointers Find returns into it stay valid
    // until the program ends.
    static const std::vector<SettingInfo> known = MakeKnown();
    return known;
}

const SettingInfo* ServiceSettings::Find(std::string_view name) {
    for (const SettingInfo& s : Known())
        if (s.name == name) return &s;
    return nullptr;
}

std::string ServiceSettings::HelpText() {
    std::string out;
    for (const SettingInfo& s : Known())
        out += fmt::format("      {:<28} {} (default {}; {})\n", s.name, s.help, s.defaultValue, Describe(s));
    return out;
}

ServiceSettings::ServiceSettings() { Reset(); }

// Gives every known name a value. Set adds no other names, so a getter asked for a known name
// finds an entry.
void ServiceSettings::Reset() {
    std::lock_guard lock(_mutex);
    _values.clear();
    for (const SettingInfo& s : Known()) _values[s.name] = s.defaultValue;
}

// Returns false with the reason in `error` and leaves the stored value alone when the name is
// unknown or the value does not fit. On success `error` is not touched.
bool ServiceSettings::Set(std::string_view name, std::string_view value, std::string& error) {
    const SettingInfo* s = Find(name);
    if (!s) {
        error = fmt::format("unknown service setting \"{}\" (--help lists them)", Shorten(name));
        return false;
    }
    std::string normal;
    if (!Normalise(*s, value, normal)) {
        error = fmt::format("service setting {} wants {}, not \"{}\"", s->name, Describe(*s), Shorten(value));
        return false;
    }
    // Looking up and checking need no lock because they read just the constant table; the lock
    // covers the write alone.
    std::lock_guard lock(_mutex);
    _values[s->name] = std::move(normal);
    return true;
}

bool ServiceSettings::SetAssignment(std::string_view assignment, std::string& error) {
    // Splits at the first equals sign, so later ones belong to the value. "ads.fill=0.5" sets
    // ads.fill to 0.5; "=0.5" is refused here, and "ads.fill=" is refused by Set because no type
    // accepts empty text.
    const size_t eq = assignment.find('=');
    if (eq == std::string_view::npos || eq == 0) {
        error = fmt::format("--service wants NAME=VALUE, not \"{}\"", Shorten(assignment));
        return false;
    }
    return Set(assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

// A missing file counts as success, while a file that cannot be read or parsed changes nothing.
// Otherwise entries are applied one by one: a bad one adds an error and makes the result false,
// but the good ones before and after it are kept.
bool ServiceSettings::LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors) {
    std::string problem;
    const std::optional<std::string> text = JsonFileReader::ReadRegularFile(file, kMaxFileBytes, problem);
    nlohmann::json j;
    if (text && JsonFileReader::Parse(*text, kMaxFileDepth, j, problem) && !j.is_object()) problem = "not a JSON object";
    if (!problem.empty()) {
        errors.push_back(fmt::format("{}: {}; the service settings keep their defaults", file.string(), problem));
        return false;
    }
    if (!text) return true;  // missing: every default
    std::vector<std::pair<std::string, const nlohmann::json*>> entries;
    Flatten(j, entries);
    bool ok = true;
    for (const auto& [name, value] : entries) {
        // Values are turned into the text a command line would carry, so both sources pass the
        // same checks in Set. The number 0.25 and the string "0.25" therefore mean the same.
        std::string spelled;
        if (value->is_string()) spelled = value->get<std::string>();
        else if (value->is_boolean()) spelled = value->get<bool>() ? "true" : "false";
        else if (value->is_number_integer()) spelled = std::to_string(value->get<long long>());
        else if (value->is_number()) spelled = fmt::format("{}", value->get<double>());
        else spelled = value->dump();
        std::string error;
        if (!Set(name, spelled, error)) {
            errors.push_back(fmt::format("{}: {}", file.string(), error));
            ok = false;
        }
    }
    return ok;
}

// Returns a copy, so the caller can go on using the text after the lock is released while another
// thread calls Set.
std::string ServiceSettings::Raw(std::string_view name) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(name);
    assert(it != _values.end() && "reading a service setting that is not in Known()");
    // With asserts compiled out, an unknown name gives an empty string, which the getters turn
    // into false or 0.
    return it == _values.end() ? std::string() : it->second;
}

// Comparing with "true" is enough because Normalise reduces "1", "yes" and "on" to that spelling
// before storing.
bool ServiceSettings::GetBool(std::string_view name) const { return Raw(name) == "true"; }

// Meant for Int settings: from_chars stops at the first character that is not part of a whole
// number, so a stored "0.5" would come back as 0.
int ServiceSettings::GetInt(std::string_view name) const {
    const std::string v = Raw(name);
    int out = 0;
    std::from_chars(v.data(), v.data() + v.size(), out);
    return out;
}

// Works for Int settings too, since their stored digits are also a valid number.
double ServiceSettings::GetNumber(std::string_view name) const {
    const std::string v = Raw(name);
    double out = 0;
    std::from_chars(v.data(), v.data() + v.size(), out);
    return out;
}

std::string ServiceSettings::GetString(std::string_view name) const { return Raw(name); }

}  // namespace engine
