#pragma once
// A device without sound that keeps a record of what it was asked to play
// and when, so that tests and headless runs can check the sound of a scene.
// A sound played once counts as playing for its clip's length of unscaled
// time (sound does not slow down with the time scale); without a running
// engine the clock stands still and it plays until stopped.
#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class NullAudioDevice final : public AudioDevice {
public:
    struct Played {
        std::shared_ptr<const AudioClip> clip;
        float volume;
        PlayMode mode;
        VoiceHandle voice;
        double gameTime;      // the clock frame tasks wait on
        double unscaledTime;
        bool stopped = false;  // by Stop, before reaching its end
    };

    VoiceHandle Play(std::shared_ptr<const AudioClip> clip, float volume, PlayMode mode) override;
    void Stop(VoiceHandle voice) override;
    void StopAll() override;
    bool IsPlaying(VoiceHandle voice) const override;
    void Pause(VoiceHandle voice) override;
    bool Resume(VoiceHandle voice) override;

    // Oldest first. Bounded (oldest entries dropped) so that long headless
    // runs don't grow without end.
    const std::deque<Played>& Record() const { return _record; }
    void ClearRecord() { _record.clear(); }
    void SetRecordCapacity(size_t capacity);
    int PlayingCount() const;

private:
    struct Voice {
        VoiceHandle handle;
        double startUnscaled;
        double length;
        PlayMode mode;
        bool paused = false;
        double heardBeforePause = 0;  // seconds, while paused
    };
    static bool Sounding(const Voice& v, double now);
    void MarkStopped(VoiceHandle voice);

    std::deque<Played> _record;
    size_t _capacity = 4096;
    std::vector<Voice> _voices;
};

}  // namespace engine
