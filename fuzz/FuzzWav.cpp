// WAV files, through the game's clip loader and the content tools' reader; what
// the tools' reader reads it writes and reads back the same.
#include "FuzzSupport.h"
#include "apps/content-builder/WavReader.h"
#include "apps/content-builder/WavWriter.h"
#include "engine/audio/AudioClip.h"

#include <span>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)engine::AudioClip::FromMemory(std::span(data, size), "fuzz.wav");
    const auto clip = content::WavReader::Decode(std::span(data, size));
    if (!clip) return 0;
    const auto again = content::WavReader::Decode(content::WavWriter::Encode(*clip));
    fuzz::Require(again && again->sampleRate == clip->sampleRate && again->channels == clip->channels &&
                      again->samples == clip->samples,
                  "a written clip reads back otherwise");
    return 0;
}
