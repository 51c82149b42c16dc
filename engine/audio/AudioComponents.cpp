/*
 * Registers AudioSource, the one component type listed here, with the engine.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentTypeBuilder.h"

namespace engine {

void RegisterAudioComponents() { RegisterComponent<AudioSource>(); }

}  // namespace engine
