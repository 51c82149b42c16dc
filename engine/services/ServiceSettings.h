#pragma once
// The desktop services' settings, by name ("ads.fill", "net.reachable", ...):
// read from "services.json" in the data folder, then overridden by each
// `--service NAME=VALUE` flag. Every name is known in advance with its type,
// range and default (Known() lists them for --help); unknown names and
// malformed values are refused with a message that says why.
//
// services.json holds one object, flat ({"ads.fill": 0.5}) or nested
// ({"ads": {"fill": 0.5}}); values are JSON numbers, booleans or strings,
// or strings in the flag's spelling ("0.5", "true").
//
// Any thread may read and write; reads see whole values.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SettingType { Bool, Int, Number, String, Choice };

struct SettingInfo {
    std::string name;
    SettingType type = SettingType::String;
    std::string defaultValue;  // in the flag's spelling
    std::string help;
    double minimum = 0, maximum = 0;   // Int and Number
    std::vector<std::string> choices;  // Choice
    std::string pattern;               // String: allowed characters, described in help
};

class ServiceSettings {
public:
    ServiceSettings();

    static const std::vector<SettingInfo>& Known();
    static const SettingInfo* Find(std::string_view name);
    // The lines --help prints: one per setting with its default.
    static std::string HelpText();
    // The settings file's name inside the data folder.
    static constexpr const char* kFileName = "services.json";

    // False with `error` set when the name is unknown or the value does not
    // fit; the setting keeps its value then.
    bool Set(std::string_view name, std::string_view value, std::string& error);
    // "NAME=VALUE", as the flag gives it.
    bool SetAssignment(std::string_view assignment, std::string& error);
    // Reads `file` when it exists. Entries that are refused are skipped and
    // described in `errors`; the rest apply. False when the file exists but
    // is not a JSON object, or when any entry was refused.
    bool LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors);
    // Back to every default.
    void Reset();

    bool GetBool(std::string_view name) const;
    int GetInt(std::string_view name) const;
    double GetNumber(std::string_view name) const;
    std::string GetString(std::string_view name) const;

private:
    std::string Raw(std::string_view name) const;

    mutable std::mutex _mutex;
    std::map<std::string, std::string, std::less<>> _values;
};

}  // namespace engine
