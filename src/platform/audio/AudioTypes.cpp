/*
 * Makes the audio parts available by name: the component types, the asset loaders and a console
 * command. The command picks its action from the number of arguments and the first word, and
 * anything that does not fit gets the usage text. It changes the global listener volume or a mixer
 * parameter, or reports the state of the running system.
 */
#include "platform/audio/AudioTypes.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/base/Parse.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"

namespace fen {

namespace {

CommandResult AudioCommand(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "volume") {
        float v = 0.0f;
        if (!ParseFloat(args[1], v))
            return CommandResult::Fail("audio volume: not a number: " + args[1]);
        AudioListener::volume(v);
        // Reads the volume back, so the reply shows the clamped value: "audio volume 3" answers
        // 1.000000.
        return CommandResult::Ok("listener volume " + std::to_string(AudioListener::volume()));
    }
    if (args.size() == 3 && args[0] == "set") {
        float db = 0.0f;
        if (!ParseFloat(args[2], db))
            return CommandResult::Fail("audio set: not a number: " + args[2]);
        auto mixer = Audio::Mixer();
        // A missing mixer and an unknown parameter give the same reply.
        if (!mixer || !mixer->SetFloat(args[1], db))
            return CommandResult::Fail("audio set: no parameter " + args[1]);
        return CommandResult::Ok(args[1] + " " + args[2] + " dB");
    }
    if (args.empty()) {
        Engine* engine = Engine::Current();
        // Looks the system up without installing it, so asking for the state never opens a device.
        auto* system = engine ? engine->GetSystem<AudioSystem>() : nullptr;
        if (!system)
            return CommandResult::Ok("audio: not running");
        return CommandResult::Ok("audio: " + std::to_string(system->mixer().ActiveVoices()) + " voices at " +
                                 std::to_string(system->device().sampleRate()) + " Hz, listener volume " +
                                 std::to_string(AudioListener::volume()));
    }
    return CommandResult::Fail("usage: audio | audio volume 0..1 | audio set <Parameter> <dB>");
}

} // namespace

// The command reaches the engine and mixer only when it runs, so neither is needed here.
void RegisterAudioTypes() {
    Types::Register<AudioSource>("AudioSource");
    Types::Register<AudioListener>("AudioListener");
    Audio::RegisterLoaders();
    Console::Register("audio",
                      "audio | audio volume 0..1 | audio set <MasterVolume|MusicVolume|SFXVolume|VoiceVolume> <dB>",
                      &AudioCommand);
}

} // namespace fen
