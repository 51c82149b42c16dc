#pragma once

namespace engine {

// Makes the audio module's components known to scene files by name.
void RegisterAudioComponents();

}  // namespace engine
