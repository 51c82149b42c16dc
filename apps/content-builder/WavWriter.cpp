/*
 * Encodes a clip in memory as a complete WAV file, either 16-bit PCM or mono IMA ADPCM, and then
 * writes the bytes to disk. Headers are appended field by field in file order, with the sizes
 * worked out beforehand, so nothing is patched afterwards. The ADPCM encoder runs the decoder's
 * own step for every candidate code and carries its state forward, so both stay in step. Both
 * write methods refuse an unsuitable clip before the file is opened, so an existing file is not
 * truncated for it.
 */
#include "apps/content-builder/WavWriter.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>

#include "engine/core/Log.h"

namespace content {

namespace {

// Keeps only the low 16 bits; callers must make sure that the value fits.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// The array type accepts a four-letter literal with its terminator, and only the four letters are
// copied. That is why "fmt " needs its space.
void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) { out.insert(out.end(), tag, tag + 4); }

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps bytes equal to a newline from being translated on Windows.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) {
        engine::Log::Error("WAV: can't write {0}", path);
        return false;
    }
    return true;
}

constexpr std::array<int, 89> kImaSteps{
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Small codes (0 to 3) shrink the step by one place, larger ones grow it by up to eight. The
// second half repeats the first because bit 3 is only the sign.
constexpr std::array<int, 16> kImaIndexShift{-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// The decoder's step, exactly: the encoder tracks what the player will hear.
int ImaDecode(int predictor, int index, int nibble) {
    const int step = kImaSteps[static_cast<std::size_t>(index)];
    // Each shift truncates by itself, and decoders do the same, so the terms must not be merged
    // into one multiplication. At index 0 the step is 7, and code 5 gives 0 + 7 + 1 = 8.
    int delta = step >> 3;
    if (nibble & 4) delta += step;
    if (nibble & 2) delta += step >> 1;
    if (nibble & 1) delta += step >> 2;
    if (nibble & 8) delta = -delta;
    return std::clamp(predictor + delta, -32768, 32767);
}

// Checks the format only, so a clip without samples passes and Encode gives it a header with no
// data.
bool IsUsable(const PcmClip& clip) { return clip.sampleRate > 0 && clip.channels > 0 && clip.channels <= PcmClip::kMaxChannels; }

}  // namespace

std::vector<std::uint8_t> WavWriter::Encode(const PcmClip& clip) {
    if (!IsUsable(clip)) return {};
    const auto channels = static_cast<std::uint32_t>(clip.channels);
    const auto dataBytes = static_cast<std::uint32_t>(clip.FrameCount() * channels * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Counts everything after this field: 4 for the form tag, 24 for the format chunk and 8 for
    // the data header. 100 stereo frames make 400 data bytes, so 436 here and 444 in the file.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);  // integer PCM
    PutU16(out, channels);
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate));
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

std::vector<std::uint8_t> WavWriter::EncodeImaAdpcm(const PcmClip& clip, int blockAlign) {
    // At the upper limit a block holds 65529 samples, so both it and the block size still fit
    // their 16-bit fields.
    if (clip.channels != 1 || clip.sampleRate <= 0 || blockAlign < 8 || blockAlign > 0x8000 || clip.samples.empty())
        return {};
    const std::size_t perBlock = static_cast<std::size_t>(ImaSamplesPerBlock(blockAlign));
    const std::size_t frames = clip.samples.size();
    // Rounds up, so a partial block gets a full one: 1000 samples at 505 a block (256 bytes) make
    // 2 blocks.
    const std::size_t blocks = (frames + perBlock - 1) / perBlock;
    const auto dataBytes = static_cast<std::uint32_t>(blocks * static_cast<std::size_t>(blockAlign));
    std::vector<std::uint8_t> out;
    out.reserve(60 + dataBytes);
    PutTag(out, "RIFF");
    PutU32(out, 4 + (8 + 20) + (8 + 4) + (8 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 20);
    PutU16(out, 0x11);  // IMA ADPCM
    PutU16(out, 1);
    PutU32(out, static_cast<std::uint32_t>(clip.sampleRate));
    // Average bytes a second. The product is taken in 64 bits because a high rate times a large
    // block can pass 32 bits.
    PutU32(out, static_cast<std::uint32_t>(static_cast<std::uint64_t>(clip.sampleRate) * blockAlign / perBlock));
    PutU16(out, static_cast<std::uint32_t>(blockAlign));
    PutU16(out, 4);
    // The size of the format extension, which is the samples-per-block field that follows.
    PutU16(out, 2);
    PutU16(out, static_cast<std::uint32_t>(perBlock));
    PutTag(out, "fact");
    PutU32(out, 4);
    // The true sample count, by which a reader can tell the padding in the last block from sound.
    PutU32(out, static_cast<std::uint32_t>(frames));
    PutTag(out, "data");
    PutU32(out, dataBytes);
    // Kept across blocks so the step size stays adapted to the sound. Each block header stores it,
    // so a block can still be decoded alone.
    int index = 0;
    for (std::size_t block = 0; block < blocks; ++block) {
        const std::size_t first = block * perBlock;
        // A short last block is padded with its final sample.
        auto sampleAt = [&](std::size_t i) { return static_cast<int>(clip.samples[std::min(i, frames - 1)]); };
        // The block's first sample is stored whole, so decoding error does not carry over from the
        // block before, and the codes start at k = 1.
        int predictor = sampleAt(first);
        PutU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(predictor)));
        out.push_back(static_cast<std::uint8_t>(index));
        out.push_back(0);
        std::uint8_t pending = 0;
        for (std::size_t k = 1; k < perBlock; ++k) {
            // The nibble whose decoded sample lands nearest the target.
            const int target = sampleAt(first + k);
            int best = 0, bestError = -1;
            for (int nibble = 0; nibble < 16; ++nibble) {
                const int error = std::abs(ImaDecode(predictor, index, nibble) - target);
                // A negative error means nothing has been tried yet; on a tie the lower code
                // stays.
                if (bestError < 0 || error < bestError) best = nibble, bestError = error;
            }
            // Continues from the decoded value, not the target, as the decoder never sees the
            // target and errors would otherwise build up.
            predictor = ImaDecode(predictor, index, best);
            index = std::clamp(index + kImaIndexShift[static_cast<std::size_t>(best)], 0, 88);
            // The earlier sample goes into the low four bits. perBlock is odd, so the codes come
            // in pairs and no half byte is left over: 8 bytes hold 9 samples, one in the header
            // and 8 codes in 4 bytes.
            if (k % 2 == 1) {
                pending = static_cast<std::uint8_t>(best);
            } else {
                out.push_back(static_cast<std::uint8_t>(pending | (best << 4)));
            }
        }
    }
    return out;
}

bool WavWriter::WriteImaAdpcm(const std::string& path, const PcmClip& clip, int blockAlign) {
    const std::vector<std::uint8_t> bytes = EncodeImaAdpcm(clip, blockAlign);
    // Empty means refused, since an accepted clip gives at least the 60 header bytes and one
    // block.
    if (bytes.empty()) {
        engine::Log::Error("WAV: can't write {0} as IMA ADPCM: it needs a mono clip with samples", path);
        return false;
    }
    return WriteBytes(path, bytes);
}

bool WavWriter::Write(const std::string& path, const PcmClip& clip) {
    // Checked here as well as in Encode, whose empty result would otherwise be written as an empty
    // file.
    if (!IsUsable(clip)) {
        engine::Log::Error("WAV: can't write {0}: {1} Hz with {2} channels is not a usable format", path,
                           clip.sampleRate, clip.channels);
        return false;
    }
    const std::vector<std::uint8_t> bytes = Encode(clip);
    return WriteBytes(path, bytes);
}

}  // namespace content
