#pragma once
namespace fen {
// Registers the audio components (AudioSource, AudioListener), the clip, mixer and mixer
// group loaders, and the "audio" console command.
void RegisterAudioTypes();
} // namespace fen
