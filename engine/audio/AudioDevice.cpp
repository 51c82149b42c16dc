/*
 * Keeps the process-wide current device, with a silent one as fallback, and what device types
 * share: master volume, mute and handle numbering. The volume setters store the new state before
 * calling OnMasterVolumeChanged, so an override can read it back.
 */
#include "engine/audio/AudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/NullAudioDevice.h"

namespace engine {

namespace {

NullAudioDevice& DefaultDevice() {
    // Never destroyed: components may stop their sounds during static teardown.
    static NullAudioDevice* device = new NullAudioDevice();
    return *device;
}

AudioDevice*& InstalledDevice() {
    static AudioDevice* device = nullptr;
    return device;
}

}  // namespace

AudioDevice::~AudioDevice() {
    if (InstalledDevice() == this) InstalledDevice() = nullptr;
}

void AudioDevice::SetMasterVolume(float volume) {
    _masterVolume = ClampVolume(volume);
    OnMasterVolumeChanged();
}

void AudioDevice::SetMuted(bool muted) {
    _muted = muted;
    OnMasterVolumeChanged();
}

AudioDevice& AudioDevice::Current() {
    AudioDevice* device = InstalledDevice();
    return device ? *device : DefaultDevice();
}

void AudioDevice::SetCurrent(AudioDevice* device) { InstalledDevice() = device; }

VoiceHandle AudioDevice::NewVoiceHandle() {
    // One counter serves the whole process, so a handle from one device matches no voice of
    // another.
    static uint64_t next = 0;
    return VoiceHandle{++next};
}

float AudioDevice::ClampVolume(float volume) {
    // std::clamp would let NaN through, because its comparisons with NaN are false.
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace engine
