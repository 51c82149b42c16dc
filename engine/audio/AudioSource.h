#pragma once
// Plays clips from a scene object: its default clip through Play (one at a
// time; playing again restarts it) and any number of overlapping one-shots.
// Everything it plays stops when it stops being active and when it is
// destroyed. Sounds go to AudioDevice::Current().
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Component.h"

namespace engine {

template <typename T>
class ComponentTypeBuilder;

class AudioSource final : public Component {
public:
    static constexpr const char* kTypeName = "AudioSource";
    static void DescribeFields(ComponentTypeBuilder<AudioSource>& t);

    std::shared_ptr<AudioClip> clip;  // the default clip
    float volume = 1.0f;              // 0..1, read when a sound starts
    bool loop = false;                // for the default clip only
    bool playOnActivate = false;

    ~AudioSource() override;

    // Plays the default clip from its start, stopping it first if it plays.
    void Play();
    // Plays `oneShot` once at volume × volumeScale, beside everything else.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);
    // Stops the default clip and every one-shot of this source.
    void Stop();
    // Holds the default clip where it is; UnPause carries on from there, and
    // is false when there is nothing to carry on (never played, stopped).
    void Pause();
    bool UnPause();
    // True while the default clip or any one-shot of this source sounds.
    bool IsPlaying() const;

    void OnActivate() override;
    void OnDeactivate() override;
    void OnDestroyed() override;

private:
    bool CanPlay(const char* what) const;

    VoiceHandle _voice;
    std::vector<VoiceHandle> _oneShots;
};

}  // namespace engine
