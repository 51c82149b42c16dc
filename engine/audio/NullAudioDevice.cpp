/*
 * Simulates playback by arithmetic on the engine's unscaled clock instead of producing sound. Play
 * adds a voice with its start time and length, plus an entry in a bounded record; whether a voice
 * sounds is worked out from the clock whenever it is asked. Voices and record entries share only
 * the handle, so either may disappear before the other.
 */
#include "engine/audio/NullAudioDevice.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {

void ReadClocks(double& gameTime, double& unscaledTime) {
    Engine* engine = Engine::TryGet();
    gameTime = engine ? engine->GameTime() : 0.0;
    unscaledTime = engine ? engine->UnscaledTime() : 0.0;
}

double UnscaledNow() {
    Engine* engine = Engine::TryGet();
    return engine ? engine->UnscaledTime() : 0.0;
}

}  // namespace

VoiceHandle NullAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, PlayMode mode) {
    if (!clip || clip->SampleCount() == 0) return {};
    double now = UnscaledNow();
    // Paused voices must be spared by name, since Sounding is false for them too and Resume would
    // find nothing.
    std::erase_if(_voices, [&](const Voice& v) { return !v.paused && !Sounding(v, now); });

    Played entry{clip, ClampVolume(volume), mode, NewVoiceHandle(), 0.0, 0.0};
    ReadClocks(entry.gameTime, entry.unscaledTime);
    _voices.push_back({entry.voice, entry.unscaledTime, clip->LengthSeconds(), mode, false, 0.0});
    if (_capacity > 0) {
        if (_record.size() >= _capacity) _record.pop_front();
        _record.push_back(std::move(entry));
    }
    // The handle comes from the voice because entry may have been moved from by now.
    return _voices.back().handle;
}

void NullAudioDevice::Stop(VoiceHandle voice) {
    if (voice.IsNone()) return;
    double now = UnscaledNow();
    auto it = std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.handle == voice; });
    if (it == _voices.end()) return;
    // A sound that already ran its full length is not marked stopped; a paused one has not ended,
    // so it is.
    if (Sounding(*it, now) || it->paused) MarkStopped(voice);
    _voices.erase(it);
}

void NullAudioDevice::StopAll() {
    double now = UnscaledNow();
    for (const Voice& v : _voices)
        if (Sounding(v, now) || v.paused) MarkStopped(v.handle);
    _voices.clear();
}

bool NullAudioDevice::IsPlaying(VoiceHandle voice) const {
    if (voice.IsNone()) return false;
    double now = UnscaledNow();
    return std::any_of(_voices.begin(), _voices.end(),
                       [&](const Voice& v) { return v.handle == voice && Sounding(v, now); });
}

void NullAudioDevice::Pause(VoiceHandle voice) {
    const double now = UnscaledNow();
    for (Voice& v : _voices)
        if (v.handle == voice && Sounding(v, now)) {
            v.paused = true;
            v.heardBeforePause = now - v.startUnscaled;
        }
}

bool NullAudioDevice::Resume(VoiceHandle voice) {
    const double now = UnscaledNow();
    for (Voice& v : _voices)
        if (v.handle == voice && v.paused) {
            v.paused = false;
            // Back-dates the start so the pause does not count: paused after 2 s of a 5 s clip and
            // resumed at 10, it starts at 8 and ends at 13.
            v.startUnscaled = now - v.heardBeforePause;
            return true;
        }
    return false;
}

void NullAudioDevice::SetRecordCapacity(size_t capacity) {
    _capacity = capacity;
    while (_record.size() > _capacity) _record.pop_front();
}

int NullAudioDevice::PlayingCount() const {
    double now = UnscaledNow();
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return Sounding(v, now); }));
}

bool NullAudioDevice::Sounding(const Voice& v, double now) {
    return !v.paused && (v.mode == PlayMode::Loop || now - v.startUnscaled < v.length);
}

void NullAudioDevice::MarkStopped(VoiceHandle voice) {
    // Searches from the newest entry, and finds none if the bounded record has already dropped it.
    for (auto it = _record.rbegin(); it != _record.rend(); ++it) {
        if (it->voice == voice) {
            it->stopped = true;
            return;
        }
    }
}

}  // namespace engine
