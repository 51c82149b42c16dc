// Plays sound files through the SDL device, each `gap` seconds after the
// previous one, and waits for the last to end:
//   audio_play_clips [--gap SECONDS] FILE...
// Under SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=out.raw the mix lands in the
// file (16-bit stereo, 44100 Hz) to be checked.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlAudioDevice.h"

using namespace engine;

int main(int argc, char** argv) {
    double gap = 0.15;
    std::vector<const char*> files;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gap") == 0 && i + 1 < argc)
            gap = std::atof(argv[++i]);
        else
            files.push_back(argv[i]);
    }
    if (files.empty()) {
        std::fprintf(stderr, "usage: audio_play_clips [--gap SECONDS] FILE...\n");
        return 2;
    }
    SdlAudioDevice device;
    if (!device.Open()) return 1;
    std::vector<VoiceHandle> voices;
    for (size_t i = 0; i < files.size(); ++i) {
        auto clip = AudioClip::FromFile(files[i]);
        if (!clip) return 1;
        std::printf("%s: %.3f s, %lld frames\n", files[i], clip->LengthSeconds(), static_cast<long long>(clip->SampleCount()));
        if (i > 0) SDL_Delay(static_cast<Uint32>(gap * 1000));
        voices.push_back(device.Play(clip, 1.0f, PlayMode::Once));
    }
    for (VoiceHandle v : voices)
        while (device.IsPlaying(v)) SDL_Delay(10);
    device.Close();
    return 0;
}
