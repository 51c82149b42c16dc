/*
 * Keeps a replay file growing line by line through stdio's buffer, with ReplayFile supplying the
 * text of each line. Open must succeed first, or Write, Flush and End do nothing. The first failed
 * write or flush sets _failed, and from then on Line and Flush skip their work, so the error is
 * logged once.
 */
#include "apps/game/ReplayRecorder.h"

#include "engine/core/Log.h"

ReplayRecorder::~ReplayRecorder() {
    // Closing here adds no end line, so the replay then ends with its last entry.
    if (_file) std::fclose(_file);
}

bool ReplayRecorder::Open(const std::filesystem::path& file, const ReplayHeader& header, std::string& error) {
    _file = std::fopen(file.c_str(), "wb");
    if (!_file) {
        error = "the replay " + file.string() + " cannot be written";
        return false;
    }
    Line(ReplayFile::HeaderLine(header));
    // The header may still sit in the buffer; flushing now lets Open report a write error.
    Flush();
    if (_failed) {
        error = "the replay " + file.string() + " cannot be written";
        std::fclose(_file);
        _file = nullptr;
        return false;
    }
    return true;
}

void ReplayRecorder::Line(const std::string& text) {
    if (!_file || _failed) return;
    // One write per line with its newline: a line is whole or cut, never split.
    const std::string line = text + "\n";
    if (std::fwrite(line.data(), 1, line.size(), _file) != line.size()) {
        _failed = true;
        engine::Log::Error("The replay could not be written further; it ends here");
    }
}

void ReplayRecorder::Write(const ReplayEntry& entry) { Line(ReplayFile::EntryLine(entry)); }

void ReplayRecorder::Flush() {
    if (_file && !_failed && std::fflush(_file) != 0) {
        _failed = true;
        engine::Log::Error("The replay could not be written further; it ends here");
    }
}

void ReplayRecorder::End(long steps) {
    if (!_file) return;
    Line(ReplayFile::EndLine(steps));
    Flush();
    std::fclose(_file);
    _file = nullptr;
}
