#pragma once
// Where sounds go. Game code plays through AudioSource, which reaches the
// process-wide current device: a NullAudioDevice until the application
// installs a real one. All calls come from the main thread.
#include <memory>

#include "engine/audio/VoiceHandle.h"

namespace engine {

class AudioClip;

enum class PlayMode { Once, Loop };

class AudioDevice {
public:
    AudioDevice() = default;
    // A device that is current when it goes away hands over to the default.
    virtual ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts the clip at once, beside whatever already plays. Volume is
    // 0..1 (values outside are clamped). The device keeps the clip alive
    // while it plays. Gives a none handle when nothing could start.
    virtual VoiceHandle Play(std::shared_ptr<const AudioClip> clip, float volume, PlayMode mode) = 0;
    // Safe on finished, none or foreign handles.
    virtual void Stop(VoiceHandle voice) = 0;
    virtual void StopAll() = 0;
    // False once the sound was stopped or, played once, has reached its end,
    // and while it is paused.
    virtual bool IsPlaying(VoiceHandle voice) const = 0;
    // Holds a sound where it is; Resume carries on from there. Resume is
    // false when the voice is gone (stopped, ended, or given up for another).
    virtual void Pause(VoiceHandle voice) = 0;
    virtual bool Resume(VoiceHandle voice) = 0;

    // Scales every sound of this device; muting keeps the volume to restore.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return _masterVolume; }
    void SetMuted(bool muted);
    bool Muted() const { return _muted; }
    float EffectiveMasterVolume() const { return _muted ? 0.0f : _masterVolume; }

    static AudioDevice& Current();
    // Not owned; nullptr goes back to the default null device.
    static void SetCurrent(AudioDevice* device);

protected:
    static VoiceHandle NewVoiceHandle();
    static float ClampVolume(float volume);
    virtual void OnMasterVolumeChanged() {}

private:
    float _masterVolume = 1.0f;
    bool _muted = false;
};

}  // namespace engine
