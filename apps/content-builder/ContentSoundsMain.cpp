// content-sounds: writes the game's synthesised sounds as WAV files.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "apps/content-builder/MusicSynth.h"
#include "apps/content-builder/SoundSynth.h"
#include "apps/content-builder/ToolCommandLine.h"
#include "apps/content-builder/WavWriter.h"
#include "engine/core/Log.h"

// Makes the sounds one after another and goes on after a failed write, so one bad file does not
// cost the others. Returns 0 on success or help, 1 when the folder or a file fails, and 2 for a
// bad command line.
int main(int argc, char** argv) {
    content::ToolCommandLine args;
    std::string problem;
    // Worked out before parsing because the usage text prints it as the default folder.
    const std::filesystem::path fallback = std::filesystem::path(VC_SOURCE_ASSETS_DIR) / "Audios";
    const bool parsed = args.Parse(argc, argv, {}, problem);
    if (!parsed || args.help) {
        fmt::print(parsed ? stdout : stderr,
                   "{0}usage: content-sounds [AUDIO_DIR]\n"
                   "Writes hit, short, long, fire, miss and defeat .wav (16-bit mono, 44.1 kHz)\n"
                   "and the music loop music.wav (IMA ADPCM mono, 22.05 kHz) into AUDIO_DIR\n"
                   "(default: {1}).\n",
                   parsed ? "" : "content-sounds: " + problem + "\n", fallback.string());
        return parsed ? 0 : 2;
    }
    const std::filesystem::path out = args.folder.empty() ? fallback : args.folder;
    if (!content::ToolCommandLine::PrepareFolder(out, "content-sounds")) return 1;
    bool ok = true;
    // The file name is the sound's stem plus ".wav", so adding a sound to kAll is enough to have
    // it written here; the usage text above lists the names by hand.
    for (const content::GameSound sound : content::SoundSynth::kAll) {
        const content::PcmClip clip = content::SoundSynth::Make(sound);
        const std::filesystem::path path = out / (std::string(content::SoundSynth::FileStem(sound)) + ".wav");
        if (content::WavWriter::Write(path.string(), clip))
            engine::Log::Info("content-sounds: wrote {0} ({1:.3f} s)", path.string(), clip.DurationSeconds());
        else
            ok = false;
    }
    // The music is kept out of the loop because it has its own synthesiser and is stored
    // compressed, with a block size that MusicSynth sets.
    const content::PcmClip music = content::MusicSynth::Make();
    const std::filesystem::path musicPath = out / "music.wav";
    if (content::WavWriter::WriteImaAdpcm(musicPath.string(), music, content::MusicSynth::kBlockAlign))
        engine::Log::Info("content-sounds: wrote {0} ({1:.3f} s)", musicPath.string(), music.DurationSeconds());
    else
        ok = false;
    return ok ? 0 : 1;
}
