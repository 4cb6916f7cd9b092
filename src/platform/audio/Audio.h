#pragma once
// Audio assets by name, through the core's resource loaders (cached by name):
//   clips   content/audio/<name>.wav, converted to the device rate;
//   mixers  content/resources/<name>.json (see AudioMixer.h);
//   groups  "<group>" in the game's mixer "MainMixer", or "<mixer>/<group>".
// A missing clip or mixer is reported once by name and replaced by a placeholder (a silent
// clip, a mixer with the standard groups); a missing group is reported once and reads as none.
#include "platform/audio/fwd.h"

#include <string>

namespace fen {

class Audio {
public:
    static constexpr const char* kDefaultMixer = "MainMixer";

    static AudioMixerPtr Mixer(const std::string& name = kDefaultMixer);
    static AudioMixerGroupPtr Group(const std::string& name);
    static AudioClipPtr Clip(const std::string& name);
    // Makes a clip made in code loadable by its name (so copies of objects that play it,
    // which refer to clips by name, find it too). Call before the name is first loaded.
    static void AddClip(const AudioClipPtr& clip);

    // Installs the three loaders; RegisterAudioTypes calls it.
    static void RegisterLoaders();
    // Rate that clips loaded from now on are converted to (the audio system sets the device's).
    static int clipRate();
    static void clipRate(int sampleRate);
};

} // namespace fen
