/*
 * Plays sounds for a scene object by asking the current device and keeping the voice handles it
 * returns, one for the default clip and a list for one-shots. Starting or resuming first passes
 * the activity check, while stopping and querying go straight to the device with the stored
 * handles. Deactivation, destruction and the destructor all end in Stop, which can run repeatedly
 * because it clears the handles.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/ComponentTypeBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void AudioSource::DescribeFields(ComponentTypeBuilder<AudioSource>& t) {
    t.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("loop", &AudioSource::loop)
        .Field("playOnActivate", &AudioSource::playOnActivate);
}

AudioSource::~AudioSource() { Stop(); }

void AudioSource::Play() {
    if (!CanPlay("its clip")) return;
    if (!clip) {
        Log::Warning("AudioSource on \"{0}\" has no clip to play", Owner().Name());
        return;
    }
    AudioDevice& device = AudioDevice::Current();
    // Stopping first keeps the default clip to one voice; a none handle is harmless here.
    device.Stop(_voice);
    _voice = device.Play(clip, volume, loop ? PlayMode::Loop : PlayMode::Once);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay("a one-shot")) return;
    if (!oneShot) {
        Log::Warning("AudioSource on \"{0}\" was asked to play a one-shot without a clip", Owner().Name());
        return;
    }
    AudioDevice& device = AudioDevice::Current();
    // Dropping ended one-shots before each new one keeps the list from growing without end.
    std::erase_if(_oneShots, [&](VoiceHandle v) { return !device.IsPlaying(v); });
    // The two volumes multiply, so 0.5 and 0.5 start the sound at 0.25.
    VoiceHandle v = device.Play(oneShot, volume * volumeScale, PlayMode::Once);
    if (!v.IsNone()) _oneShots.push_back(v);
}

void AudioSource::Stop() {
    AudioDevice& device = AudioDevice::Current();
    device.Stop(_voice);
    _voice = {};
    for (VoiceHandle v : _oneShots) device.Stop(v);
    _oneShots.clear();
}

void AudioSource::Pause() { AudioDevice::Current().Pause(_voice); }

bool AudioSource::UnPause() {
    // Testing the handle first lets a source that never played return false without a warning.
    if (_voice.IsNone() || !CanPlay("its clip")) return false;
    return AudioDevice::Current().Resume(_voice);
}

bool AudioSource::IsPlaying() const {
    const AudioDevice& device = AudioDevice::Current();
    if (device.IsPlaying(_voice)) return true;
    for (VoiceHandle v : _oneShots)
        if (device.IsPlaying(v)) return true;
    return false;
}

void AudioSource::OnActivate() {
    if (playOnActivate && clip) Play();
}

void AudioSource::OnDeactivate() { Stop(); }

void AudioSource::OnDestroyed() { Stop(); }

bool AudioSource::CanPlay(const char* what) const {
    if (Owner().ActiveInHierarchy()) return true;
    Log::Warning("AudioSource on \"{0}\" can't play {1}: its object is inactive", Owner().Name(), what);
    return false;
}

}  // namespace engine
