/*
 * Encode builds a whole WAV file in memory, a 44-byte header and then the samples, and Write saves
 * it. Both test the clip first: Encode answers an unusable one with an empty vector, while Write
 * logs it and returns before opening the file, so an existing file isn't truncated.
 */
#include "apps/content-builder/WavWriter.h"

#include <fstream>

#include "engine/core/Log.h"

namespace content {

namespace {

// Low byte first, written by shifting, so the output doesn't depend on the host's byte order.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// The array holds four characters and the terminating null, which isn't written.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

bool IsUsable(const PcmClip& clip) { return clip.sampleRate > 0 && clip.channels > 0 && clip.channels <= PcmClip::kMaxChannels; }

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const PcmClip& clip) {
    if (!IsUsable(clip)) return {};
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto dataBytes = static_cast<std::uint32_t>(clip.FrameCount() * channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts what follows this field: the 44 header bytes less the first 8, plus the samples. 400
    // data bytes give 436.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, channels);
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate) * channels * 2);
    PutU16(out, channels * 2);
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // A trailing partial frame is dropped so the data holds whole frames only.
    for (std::size_t i = 0; i < clip.FrameCount() * channels; ++i)
        PutU16(out, static_cast<std::uint16_t>(clip.samples[i]));
    return out;
}

bool WavWriter::Write(const std::string& path, const PcmClip& clip) {
    if (!IsUsable(clip)) {
        engine::Log::Error("WAV: can't write {0}: {1} Hz with {2} channels is not a usable format", path,
                           clip.sampleRate, clip.channels);
        return false;
    }
    const std::vector<std::uint8_t> bytes = Encode(clip);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    // If opening failed, the write is skipped and the stream's failed state leads to the error
    // below.
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        engine::Log::Error("WAV: can't write {0}", path);
        return false;
    }
    return true;
}

}  // namespace content
