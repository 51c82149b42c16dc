/*
 * Decode walks the chunks of a WAVE file held in memory, remembers the format chunk and converts
 * the first data chunk it reaches, ignoring what follows. Read loads a whole file, passes it to
 * Decode and adds the path to the log on failure, since Decode only sees bytes. The small byte
 * helpers don't check bounds, so each caller must make sure the bytes exist.
 */
#include "apps/content-builder/WavReader.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/core/Log.h"

namespace content {

namespace {

// Little endian whatever the host's byte order: 0x34, 0x12 gives 0x1234. The 32-bit result lets
// U32 shift the upper half without losing bits.
std::uint32_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

bool TagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Format {
    std::uint32_t encoding = 0, channels = 0, sampleRate = 0, bitsPerSample = 0;
};

}  // namespace

std::optional<PcmClip> WavReader::Decode(std::span<const std::uint8_t> bytes) {
    // The RIFF size at offset 4 is not compared with the real length; the chunk walk relies on
    // bytes.size() instead.
    if (bytes.size() < 12 || !TagIs(bytes, 0, "RIFF") || !TagIs(bytes, 8, "WAVE")) {
        engine::Log::Error("WAV: not a RIFF/WAVE file");
        return std::nullopt;
    }
    std::optional<Format> format;
    std::size_t at = 12;
    // A chunk needs 8 bytes of tag and size, so a shorter tail ends the walk.
    while (at + 8 <= bytes.size()) {
        const std::uint32_t size = U32(bytes, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = bytes.size() - body;
        if (TagIs(bytes, at, "fmt ")) {
            // Both the declared size and the bytes present must cover the 16 bytes of basic fields
            // read below.
            if (size < 16 || available < 16) {
                engine::Log::Error("WAV: format chunk is cut short");
                return std::nullopt;
            }
            format = Format{U16(bytes, body), U16(bytes, body + 2), U32(bytes, body + 4), U16(bytes, body + 14)};
            // WAVE_FORMAT_EXTENSIBLE keeps the real encoding in its sub-format.
            if (format->encoding == 0xFFFE && size >= 40 && available >= 26) format->encoding = U16(bytes, body + 24);
        } else if (TagIs(bytes, at, "data")) {
            // The samples can't be interpreted without the channel count and width.
            if (!format) {
                engine::Log::Error("WAV: data chunk comes before the format chunk");
                return std::nullopt;
            }
            if (format->encoding != 1 || format->bitsPerSample != 16) {
                engine::Log::Error("WAV: only 16-bit integer PCM is read (encoding {0}, {1} bits)", format->encoding,
                                   format->bitsPerSample);
                return std::nullopt;
            }
            // Above this no sound is recorded; above 2^31 the rate would not fit an int.
            constexpr std::uint32_t MaxSampleRate = 1'000'000;
            if (format->channels == 0 || format->channels > PcmClip::kMaxChannels || format->sampleRate == 0 ||
                format->sampleRate > MaxSampleRate) {
                engine::Log::Error("WAV: format has {0} channels at {1} Hz", format->channels, format->sampleRate);
                return std::nullopt;
            }
            if (size > available) {
                engine::Log::Error("WAV: data chunk holds {0} bytes but the file ends after {1}", size, available);
                return std::nullopt;
            }
            PcmClip clip;
            clip.sampleRate = static_cast<int>(format->sampleRate);
            clip.channels = static_cast<int>(format->channels);
            // Rounds down to whole frames: 10 bytes of stereo give 10 / 4 = 2 frames, or 4
            // samples, and the last 2 bytes are ignored. The size check above keeps these reads
            // inside the buffer.
            const std::size_t frames = size / (2 * format->channels);
            clip.samples.resize(frames * format->channels);
            for (std::size_t i = 0; i < clip.samples.size(); ++i)
                clip.samples[i] = static_cast<std::int16_t>(U16(bytes, body + 2 * i));
            return clip;
        }
        // Chunks are padded to an even length.
        const std::size_t next = body + static_cast<std::size_t>(size) + (size & 1u);
        // Where size_t has 32 bits, a huge size can wrap the sum round; without this stop the walk
        // could go backwards and repeat.
        if (next <= at) break;
        at = next;
    }
    if (format)
        engine::Log::Error("WAV: no data chunk");
    else
        engine::Log::Error("WAV: no format chunk");
    return std::nullopt;
}

std::optional<PcmClip> WavReader::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        engine::Log::Error("WAV: can't open {0}", path);
        return std::nullopt;
    }
    // Stream buffer iterators take the bytes raw, whereas formatted reading would skip whitespace
    // values.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::optional<PcmClip> clip = Decode(bytes);
    if (!clip) engine::Log::Error("WAV: can't read {0}", path);
    return clip;
}

}  // namespace content
