/*
 * Plays clips through SDL_mixer, with one slot in _channels for each mixer channel, at the same
 * index. Play clears out finished slots, gets a chunk that points at the clip's own samples, picks
 * a channel and stores a new handle there; the other calls turn a handle back into a channel by
 * searching the slots. A slot shares ownership of its clip while the chunk cache holds only weak
 * references, so halting a channel has to come before clearing its slot.
 */
#include "engine/audio/SdlAudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Maps 0..1 to the mixer's integer scale, where the maximum is 128, so 0.5 gives 64.
int MixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

// SDL_mixer's channels are process-wide, so only one device may own them.
const SdlAudioDevice* g_openDevice = nullptr;

}  // namespace

SdlAudioDevice::~SdlAudioDevice() { Close(); }

bool SdlAudioDevice::Open(const SdlAudioSettings& settings) {
    // Opening again while open succeeds and leaves the first settings in force.
    if (_open) return true;
    if (g_openDevice) {
        Log::Error("Audio: another SDL audio device is already open");
        return false;
    }
    std::string error;
    if (TryOpen(nullptr, settings, error)) return true;
    Log::Warning("Audio: the sound device could not be opened ({0}); playing silently through the dummy driver", error);
    std::string dummyError;
    if (TryOpen("dummy", settings, dummyError)) return true;
    Log::Error("Audio: no audio device could be opened ({0}; dummy driver: {1})", error, dummyError);
    return false;
}

bool SdlAudioDevice::TryOpen(const char* driver, const SdlAudioSettings& settings, std::string& error) {
    // The driver is chosen when the subsystem starts; overriding beats the
    // SDL_AUDIODRIVER variable that may have named the failing one.
    if (driver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, driver, SDL_HINT_OVERRIDE);
    int initResult = SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The driver is chosen by now, so the override is lifted and does not bind a later open.
    if (driver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (initResult != 0) {
        error = SDL_GetError();
        return false;
    }
    // No format changes allowed: SDL converts for the hardware, so clips'
    // samples can be handed to the mixer as they are.
    if (Mix_OpenAudioDevice(AudioClip::kSampleRate, AUDIO_S16SYS, AudioClip::kChannels, settings.bufferFrames,
                            nullptr, 0) != 0) {
        error = Mix_GetError();
        // Balances the init above, so that the next attempt can start the subsystem with another
        // driver.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) Log::Warning("Audio: OGG decoding unavailable ({0})", Mix_GetError());
    // Asks for at least one channel, because PickChannel falls back on index 0. The slots are
    // sized by the count the mixer reports, not by the one requested.
    int channels = Mix_AllocateChannels(settings.mixChannels > 0 ? settings.mixChannels : 1);
    _channels.assign(static_cast<size_t>(channels), Channel{});
    _open = true;
    g_openDevice = this;
    // Has to follow setting _open, as the override does nothing while closed; it applies a master
    // volume or mute chosen before opening.
    OnMasterVolumeChanged();
    Log::Info("Audio: opened through the \"{0}\" driver, {1} channels", DriverName(), channels);
    return true;
}

void SdlAudioDevice::Close() {
    if (!_open) return;
    // The mixer reads the clips' samples while channels play, so everything is halted before
    // chunks are freed and clips released.
    Mix_HaltChannel(-1);
    for (auto& [key, cached] : _chunks) Mix_FreeChunk(cached.chunk);
    _chunks.clear();
    _channels.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _open = false;
    g_openDevice = nullptr;
}

std::string SdlAudioDevice::DriverName() const {
    const char* name = _open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

VoiceHandle SdlAudioDevice::Play(std::shared_ptr<const AudioClip> clip, float volume, PlayMode mode) {
    if (!_open || !clip || clip->SampleCount() == 0) return {};
    // Runs before a channel is picked, so that ended sounds free their slots and no playing sound
    // is cut off needlessly.
    ReleaseFinished();
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return {};
    int channel = PickChannel();
    // Volume first so the first samples already play at it.
    Mix_Volume(channel, MixerVolume(ClampVolume(volume)));
    // The loop count is the number of repeats: -1 repeats until halted, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, mode == PlayMode::Loop ? -1 : 0) < 0) {
        Log::Error("Audio: \"{0}\" could not be played: {1}", clip->Name(), Mix_GetError());
        return {};
    }
    Channel& c = _channels[static_cast<size_t>(channel)];
    c.voice = NewVoiceHandle();
    c.clip = std::move(clip);
    c.startOrder = ++_startCounter;
    return c.voice;
}

void SdlAudioDevice::Stop(VoiceHandle voice) {
    int channel = ChannelOf(voice);
    if (channel < 0) return;
    // Clearing the slot may release the last reference to the samples, so the channel is halted
    // first.
    Mix_HaltChannel(channel);
    _channels[static_cast<size_t>(channel)] = Channel{};
}

void SdlAudioDevice::StopAll() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    for (Channel& c : _channels) c = Channel{};
}

bool SdlAudioDevice::IsPlaying(VoiceHandle voice) const {
    int channel = ChannelOf(voice);
    // The mixer counts a paused channel as playing.
    return channel >= 0 && Mix_Playing(channel) != 0 && Mix_Paused(channel) == 0;
}

void SdlAudioDevice::Pause(VoiceHandle voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) Mix_Pause(channel);
}

bool SdlAudioDevice::Resume(VoiceHandle voice) {
    const int channel = ChannelOf(voice);
    // An ended voice keeps its slot until the next Play tidies up, so finding the handle is not
    // enough to say it can resume.
    if (channel < 0 || Mix_Playing(channel) == 0) return false;
    Mix_Resume(channel);
    return true;
}

// Chunks are cached by the clip's address, so repeated plays share one. An address can be reused
// after a clip is freed, hence the check that the weak reference still leads to this very clip.
Mix_Chunk* SdlAudioDevice::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = _chunks.find(clip.get());
    if (it != _chunks.end()) {
        if (it->second.clip.lock() == clip) return it->second.chunk;
        // A new clip at a freed clip's address: the old chunk is silent, as
        // every channel holds the clip it plays.
        Mix_FreeChunk(it->second.chunk);
        _chunks.erase(it);
    }
    std::span<const int16_t> samples = clip->Samples();
    // The mixer only reads the samples; the clip owns them.
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<int16_t*>(samples.data())),
                                         static_cast<Uint32>(samples.size_bytes()));
    if (!chunk) {
        Log::Error("Audio: \"{0}\" could not be handed to the mixer: {1}", clip->Name(), Mix_GetError());
        return nullptr;
    }
    _chunks.emplace(clip.get(), CachedChunk{clip, chunk});
    return chunk;
}

// Takes the first free slot, otherwise the one with the lowest startOrder: with orders 7, 3 and 9,
// channel 1 is halted. Paused sounds occupy their slots and can be chosen too. Clearing the slot
// makes the displaced voice's handle match nothing.
int SdlAudioDevice::PickChannel() {
    int oldest = 0;
    for (size_t i = 0; i < _channels.size(); ++i) {
        if (_channels[i].voice.IsNone()) return static_cast<int>(i);
        if (_channels[i].startOrder < _channels[static_cast<size_t>(oldest)].startOrder) oldest = static_cast<int>(i);
    }
    // All busy: the oldest sound gives way to the new one.
    Mix_HaltChannel(oldest);
    _channels[static_cast<size_t>(oldest)] = Channel{};
    return oldest;
}

// The slots go first: clearing one may drop the last owner of a clip, whose chunk the second pass
// then frees in the same call. An expired clip is held by no slot, so its chunk is not being
// played.
void SdlAudioDevice::ReleaseFinished() {
    for (size_t i = 0; i < _channels.size(); ++i)
        if (!_channels[i].voice.IsNone() && Mix_Playing(static_cast<int>(i)) == 0) _channels[i] = Channel{};
    std::erase_if(_chunks, [](auto& entry) {
        if (!entry.second.clip.expired()) return false;
        Mix_FreeChunk(entry.second.chunk);
        return true;
    });
}

// Gives -1 for a none handle, a closed device or a voice whose slot was cleared or reused, which
// callers treat as nothing to do.
int SdlAudioDevice::ChannelOf(VoiceHandle voice) const {
    if (!_open || voice.IsNone()) return -1;
    for (size_t i = 0; i < _channels.size(); ++i)
        if (_channels[i].voice == voice) return static_cast<int>(i);
    return -1;
}

void SdlAudioDevice::OnMasterVolumeChanged() {
    if (_open) Mix_MasterVolume(MixerVolume(EffectiveMasterVolume()));
}

}  // namespace engine
