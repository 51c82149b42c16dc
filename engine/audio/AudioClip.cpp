/*
 * Turns WAV, OGG or raw samples into clips of 16-bit stereo at the clip rate. FromFile reads the
 * bytes and hands them to FromMemory, which chooses a decoder by the leading magic bytes. Both
 * decoders finish in ToClipFormat, which checks the size and converts the samples. The helpers
 * report failure through an error string, which FromMemory logs with the clip's name before it
 * returns nullptr.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Signed 16-bit in the machine's own byte order, so sample bytes can be copied straight to and
// from int16_t.
constexpr SDL_AudioFormat kClipFormat = AUDIO_S16SYS;

// The length test comes first so that short input is a mismatch instead of a read past the end:
// "WAVE" at offset 8 needs at least 12 bytes.
bool StartsWith(std::span<const uint8_t> bytes, const char* magic, size_t offset = 0) {
    size_t n = std::strlen(magic);
    return bytes.size() >= offset + n && std::memcmp(bytes.data() + offset, magic, n) == 0;
}

// Converts PCM in any SDL format, channel count and rate to the clip format.
bool ToClipFormat(const uint8_t* data, size_t bytes, SDL_AudioFormat format, int channels, int rate,
                  std::vector<int16_t>& out, std::string& error) {
    // At least one whole frame is needed: 16-bit stereo takes 16 / 8 * 2 = 4 bytes, so 3 bytes are
    // refused.
    if (bytes < static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels)) {
        error = "the sound holds no samples";
        return false;
    }
    if (bytes > AudioClip::kMaxClipBytes) {
        error = fmt::format("the sound holds more than {0} bytes", AudioClip::kMaxClipBytes);
        return false;
    }
    if (format == kClipFormat && channels == AudioClip::kChannels && rate == AudioClip::kSampleRate) {
        out.resize(bytes / sizeof(int16_t));
        std::memcpy(out.data(), data, out.size() * sizeof(int16_t));
    } else {
        // One whole-buffer conversion: a stream would hold back its tail.
        SDL_AudioCVT cvt;
        // Checked before the channel count is narrowed to Uint8 below, where 256 would turn into
        // 0.
        if (channels <= 0 || channels > 255 || rate < AudioClip::kMinSampleRate || rate > AudioClip::kMaxSampleRate) {
            error = fmt::format("{0} channels at {1} Hz is not a usable sound", channels, rate);
            return false;
        }
        if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, kClipFormat, AudioClip::kChannels,
                              AudioClip::kSampleRate) < 0) {
            error = std::string("unsupported sample format: ") + SDL_GetError();
            return false;
        }
        // The conversion works in place in a buffer of len_mult times the input.
        if (static_cast<uint64_t>(bytes) * static_cast<uint64_t>(cvt.len_mult) > AudioClip::kMaxClipBytes * 2) {
            error = fmt::format("the sound would take more than {0} bytes", AudioClip::kMaxClipBytes);
            return false;
        }
        // len_mult covers the largest size the data reaches between conversion steps; the final
        // size is len_cvt, which may be smaller.
        std::vector<uint8_t> work(bytes * static_cast<size_t>(cvt.len_mult));
        std::memcpy(work.data(), data, bytes);
        cvt.buf = work.data();
        // Fits an int because bytes was held to kMaxClipBytes above.
        cvt.len = static_cast<int>(bytes);
        if (SDL_ConvertAudio(&cvt) != 0) {
            error = std::string("sample conversion failed: ") + SDL_GetError();
            return false;
        }
        out.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(int16_t));
        // Resampling a sample or two can leave nothing (and no buffer to copy into).
        if (!out.empty()) std::memcpy(out.data(), work.data(), out.size() * sizeof(int16_t));
    }
    // Cuts an unpaired last sample so that left and right stay in step: 5 samples become 4, and a
    // single one becomes none and is refused below.
    out.resize(out.size() - out.size() % AudioClip::kChannels);
    if (out.empty()) {
        error = "the sound holds no samples";
        return false;
    }
    return true;
}

// Built from single bytes, so the result does not depend on the machine's byte order or on
// alignment: 24 08 00 00 in hex gives 0x0824, or 2084.
uint32_t LittleEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The audio library allocates each chunk of a WAV file at the size the chunk
// declares before reading it, so every chunk up to the samples must fit the file.
bool CheckWavChunks(std::span<const uint8_t> bytes, std::string& error) {
    // Starts past the 12 bytes of "RIFF", the overall size and "WAVE". A chunk header is 8 bytes,
    // a tag and then a size, and the loop ends when no whole header is left.
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const uint32_t size = LittleEndian32(bytes.data() + at + 4);
        const size_t available = bytes.size() - (at + 8);
        const std::string tag(reinterpret_cast<const char*>(bytes.data() + at), 4);
        if (size > available) {
            error = fmt::format("a chunk declares {0} bytes where the file holds {1}", size, available);
            return false;
        }
        if (tag == "data") return true;
        // Chunks are padded to an even length: a 5-byte chunk at 12 leads to 12 + 8 + 5 + 1 = 26.
        // The sum can't wrap, as size was just checked against the bytes left.
        at += 8 + size + (size & 1u);
    }
    // No data chunk was found; the verdict on such a file is left to the decoder.
    return true;
}

// SDL closes the stream itself, on failure too, because of the 1 passed to the load call. The
// decoded buffer belongs to this function and is freed once ToClipFormat has copied from it.
bool DecodeWithSdl(std::span<const uint8_t> bytes, std::vector<int16_t>& out, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_AudioSpec layout{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV_RW(rw, 1, &layout, &buffer, &length)) {
        error = SDL_GetError();
        return false;
    }
    bool ok = ToClipFormat(buffer, length, layout.format, layout.channels, layout.freq, out, error);
    SDL_FreeWAV(buffer);
    return ok;
}

// SDL_mixer decodes into the open device's format, so it can only run while
// a device is open.
bool DecodeWithMixer(std::span<const uint8_t> bytes, std::vector<int16_t>& out, std::string& error) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
        error = "only WAV can be decoded while no audio device is open";
        return false;
    }
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (!chunk) {
        error = Mix_GetError();
        return false;
    }
    // The chunk is already in the device's format, so the values from Mix_QuerySpec describe it,
    // not those of the file.
    bool ok = ToClipFormat(chunk->abuf, chunk->alen, format, channels, rate, out, error);
    Mix_FreeChunk(chunk);
    return ok;
}

}  // namespace

AudioClip::AudioClip(std::vector<int16_t> samples, std::string name)
    : _samples(std::move(samples)), _name(std::move(name)) {}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Error("Audio clip \"{0}\" could not be loaded: no such file", path);
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open leaves bytes empty and the fail flag set; it is reported here and not as an
    // empty file.
    if (!in.good() && !in.eof()) {
        Log::Error("Audio clip \"{0}\" could not be loaded: the file can't be read", path);
        return nullptr;
    }
    return FromMemory(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(std::span<const uint8_t> bytes, const std::string& name) {
    std::vector<int16_t> samples;
    std::string error;
    bool ok = false;
    // Both size tests come before the decoders, which pass the length on as an int.
    if (bytes.empty()) {
        error = "the file is empty";
    } else if (bytes.size() > kMaxClipBytes) {
        error = fmt::format("the file holds more than {0} bytes", kMaxClipBytes);
    } else if (StartsWith(bytes, "RIFF") && StartsWith(bytes, "WAVE", 8)) {
        // Returns at once instead of setting the error and going on, since the mixer fallback
        // below would read the same chunks.
        if (!CheckWavChunks(bytes, error)) {
            Log::Error("Audio clip \"{0}\" could not be loaded: {1}", name, error);
            return nullptr;
        }
        ok = DecodeWithSdl(bytes, samples, error);
        // SDL_mixer knows a few WAV encodings that SDL does not.
        std::string mixerError;
        // When both decoders fail, the message from SDL is the one logged and the mixer's is
        // dropped.
        if (!ok && Mix_QuerySpec(nullptr, nullptr, nullptr) != 0 && DecodeWithMixer(bytes, samples, mixerError)) ok = true;
    } else if (StartsWith(bytes, "OggS") || Mix_QuerySpec(nullptr, nullptr, nullptr) != 0) {
        // OGG data comes here even with no device open, so that the log names the closed device as
        // the reason.
        ok = DecodeWithMixer(bytes, samples, error);
    } else {
        error = "not a WAV or OGG file";
    }
    if (!ok) {
        Log::Error("Audio clip \"{0}\" could not be loaded: {1}", name, error);
        return nullptr;
    }
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(samples), name));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<int16_t> interleavedStereo, const std::string& name) {
    // Drops an unpaired last sample, so 7 become 6. Empty input still gives a clip, unlike
    // decoding, and playing it yields a none handle.
    interleavedStereo.resize(interleavedStereo.size() - interleavedStereo.size() % kChannels);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(interleavedStereo), name));
}

}  // namespace engine
