// content-sounds: writes the game's synthesised sounds as WAV files.
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "apps/content-builder/SoundSynth.h"
#include "apps/content-builder/WavWriter.h"
#include "engine/core/Log.h"

int main(int argc, char** argv) {
    std::filesystem::path out = std::filesystem::path(VC_SOURCE_ASSETS_DIR) / "Audios";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            fmt::print("usage: content-sounds [AUDIO_DIR]\n"
                       "Writes hit.wav, short.wav and long.wav (16-bit mono, 44.1 kHz) into AUDIO_DIR\n"
                       "(default: {0}).\n",
                       out.string());
            return 0;
        }
        out = argv[i];
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);
    if (error) {
        engine::Log::Error("content-sounds: can't make folder {0}: {1}", out.string(), error.message());
        return 1;
    }
    bool ok = true;
    for (const content::GameSound sound : content::SoundSynth::kAll) {
        const content::PcmClip clip = content::SoundSynth::Make(sound);
        const std::filesystem::path path = out / (std::string(content::SoundSynth::FileStem(sound)) + ".wav");
        if (content::WavWriter::Write(path.string(), clip))
            engine::Log::Info("content-sounds: wrote {0} ({1:.3f} s)", path.string(), clip.DurationSeconds());
        else
            ok = false;
    }
    return ok ? 0 : 1;
}
