#pragma once
// Writes a replay as the run goes: the header at the start, each entry as it
// happens (handed to the system at the end of every frame, so a killed run
// leaves all but its last frame), the end line at quit.
#include <cstdio>
#include <filesystem>
#include <string>

#include "apps/game/ReplayFile.h"

class ReplayRecorder {
public:
    ReplayRecorder() = default;
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // False, with `error` set, when the file cannot be created or written.
    bool Open(const std::filesystem::path& file, const ReplayHeader& header, std::string& error);
    bool IsOpen() const { return _file != nullptr; }
    void Write(const ReplayEntry& entry);
    // Hands what was written to the system.
    void Flush();
    // Writes the end line and closes the file.
    void End(long steps);

private:
    void Line(const std::string& text);

    std::FILE* _file = nullptr;
    bool _failed = false;
};
