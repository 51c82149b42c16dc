#pragma once
// Sound through SDL_mixer: 44100 Hz, 16-bit stereo, many mixing channels so
// that one-shots overlap. When the system's sound device can't be opened (no
// sound card: SDL picks ALSA and fails) it falls back to SDL's silent
// "dummy" driver, so the game runs the same everywhere. SDL_AUDIODRIVER=disk
// with SDL_DISKAUDIOFILE=PATH writes the mix to a raw file instead.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"

struct Mix_Chunk;

namespace engine {

struct SdlAudioSettings {
    int mixChannels = 32;   // sounds that can play at once
    int bufferFrames = 1024;  // latency against the risk of underruns
};

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;

    // False (with a logged error) only when not even the dummy driver opens,
    // or when another SdlAudioDevice is open.
    bool Open(const SdlAudioSettings& settings = {});
    void Close();
    bool IsOpen() const { return _open; }
    // The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk"...).
    std::string DriverName() const;

    VoiceHandle Play(std::shared_ptr<const AudioClip> clip, float volume, PlayMode mode) override;
    void Stop(VoiceHandle voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceHandle voice) const override;
    void Pause(VoiceHandle voice) override;
    bool Resume(VoiceHandle voice) override;

private:
    struct Channel {
        VoiceHandle voice;
        std::shared_ptr<const AudioClip> clip;  // keeps the chunk's samples alive while it plays
        uint64_t startOrder = 0;
    };
    struct CachedChunk {
        std::weak_ptr<const AudioClip> clip;
        Mix_Chunk* chunk = nullptr;
    };

    bool TryOpen(const char* driver, const SdlAudioSettings& settings, std::string& error);
    Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
    int PickChannel();
    void ReleaseFinished();
    int ChannelOf(VoiceHandle voice) const;
    void OnMasterVolumeChanged() override;

    bool _open = false;
    std::vector<Channel> _channels;
    std::unordered_map<const AudioClip*, CachedChunk> _chunks;
    uint64_t _startCounter = 0;
};

}  // namespace engine
