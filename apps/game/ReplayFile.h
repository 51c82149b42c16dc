#pragma once
// A replay: what a run started from and every input it took, with the game
// step it arrived before. Played back from the same start, the same input at
// the same steps plays the same game.
//
// The file is text, one JSON object a line: the header first (format,
// version, seed, window size, service settings, the data folder's records
// as they were at the start, tester options), then one line per entry, then
// {"end": STEPS} when the run quit. It is written as the run goes, so a run
// that was killed leaves a readable file: a last line without its newline
// was cut off and is ignored, and without an end line the replay ends with
// its last entry.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/InputEvent.h"

struct CommandLine;

struct ReplayEntry {
    enum class Kind {
        Input,
        // The bot found no screen to click at a stage's end and acted as its
        // buttons would (claim on a win; buy balls or restart on a defeat).
        BotEnding,
    };
    long step = 0;
    Kind kind = Kind::Input;
    engine::InputEvent event;  // Input
    bool won = false;          // BotEnding
};

struct ReplayHeader {
    std::string version;
    unsigned long long seed = 0;
    int width = 540, height = 960;
    // Every service setting, name and value in the flag's spelling.
    std::vector<std::pair<std::string, std::string>> services;
    // The data folder's record files at the start: name, bytes.
    std::vector<std::pair<std::string, std::string>> records;
    bool demo = false;
    std::vector<long> interstitialFrames;
    float loadingSeconds = -1;
};

class ReplayFile {
public:
    static constexpr int kFormat = 1;
    // The files of a data folder a replay carries: the stores, their last
    // good copies and the consent answer.
    static const std::vector<std::string>& RecordNames();
    // The record files `folder` holds now.
    static std::vector<std::pair<std::string, std::string>> ReadRecords(const std::filesystem::path& folder);

    // Reads a replay; none, with `error` saying what is wrong, when the file
    // cannot be read, is malformed, or comes from another format or version.
    static std::optional<ReplayFile> Load(const std::filesystem::path& file, std::string& error);

    ReplayHeader header;
    std::vector<ReplayEntry> entries;  // in step order
    std::optional<long> endStep;       // none: the recording was cut off

    // The step the replay ends before: its end line, else its last entry's.
    long LastStep() const;
    // Writes the records into `folder`, which must hold none of them yet.
    bool WriteRecords(const std::filesystem::path& folder, std::string& error) const;
    // The recorded run's start over `options`: seed, size, service settings
    // and tester options; no bot and no scripted clicks of its own.
    void ApplyTo(CommandLine& options) const;
    // Never the player's own records: makes `folder` (when `given`; it must be
    // empty or new) or a new temporary folder, then writes the records into
    // it. False, with `error` set, when that cannot be done.
    bool PrepareDataFolder(std::filesystem::path& folder, bool given, std::string& error) const;

    // One line of the file, without its newline.
    static std::string HeaderLine(const ReplayHeader& header);
    static std::string EntryLine(const ReplayEntry& entry);
    static std::string EndLine(long steps);
};
