/*
 * Holds the game's preferences in one shared object and gives static access to them. The first
 * access goes through instance(), which calls Load: defaults first, then the asset's values, then
 * the stored preferences on top. Plain settings are just read and written in memory, while a
 * changed volume is also sent to the mixer parameter of its type. UpdateMixerVolumes sends all
 * four volumes at once.
 */
#include "kit/utils/GameSettings.h"

#include "kit/utils/StoredPreferences.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/base/Log.h"
#include "platform/core/Reflect.h"

#include <typeindex>

namespace Korvane {

// Empty until the first access and again after Unload; instance() fills it on demand.
std::shared_ptr<GameSettings> GameSettings::s_Instance;

void GameSettings::Reflect(fen::TypeBuilder<GameSettings>& t) {
    t.Field("showHud", &GameSettings::showHud)
        .Field("damageIndication", &GameSettings::damageIndication)
        .Field("difficultyLevel", &GameSettings::difficultyLevel)
        .Field("invertLookX", &GameSettings::invertLookX)
        .Field("invertLookY", &GameSettings::invertLookY)
        .Field("lookSensitivity", &GameSettings::lookSensitivity)
        .Field("masterVolume", &GameSettings::masterVolume)
        .Field("musicVolume", &GameSettings::musicVolume)
        .Field("sfxVolume", &GameSettings::sfxVolume)
        .Field("voiceVolume", &GameSettings::voiceVolume)
        .Field("masterMixer", &GameSettings::masterMixer)
        .Field("sfxOutput", &GameSettings::sfxOutput)
        .Field("musicOutput", &GameSettings::musicOutput)
        .Field("voiceOutput", &GameSettings::voiceOutput);
}

// Builds a fresh object and does not touch s_Instance. While it runs on behalf of instance() the
// kept pointer is still empty, so anything called from here must use the object passed to it; a
// call to instance() would start another load.
std::shared_ptr<GameSettings> GameSettings::Load() {
    // The mixer and its groups are assets of the audio layer, read through its loaders.
    if (!fen::Resources::HasLoader(std::type_index(typeid(fen::AudioMixer))))
        fen::Audio::RegisterLoaders();
    // Starts with the member defaults, which stay in place when the asset is missing or can't be
    // read.
    auto settings = std::make_shared<GameSettings>();
    // A missing asset is reported by LoadData; the defaults are used.
    if (auto data = fen::Resources::LoadData(AssetName)) {
        auto loaded = fen::ReadStruct<GameSettings>(*data, std::string("content/resources/") + AssetName + ".json");
        if (loaded)
            *settings = std::move(*loaded);
        else
            fen::Log::Error(loaded.error() + "; using the default game settings");
    }
    // What the player chose in an earlier run wins over the asset.
    StoredPreferences::Apply(*settings);
    return settings;
}

// The reference stays valid only while this object is kept, so don't hold it across Unload or Use.
GameSettings& GameSettings::instance() {
    if (!s_Instance)
        s_Instance = Load();
    return *s_Instance;
}

void GameSettings::Unload() { s_Instance.reset(); }

// Passing null has the effect of Unload: the next access loads again. The volumes of the new
// object are not sent to the mixer here; UpdateMixerVolumes does that.
void GameSettings::Use(std::shared_ptr<GameSettings> settings) { s_Instance = std::move(settings); }

// These accessors all go through instance(), so even a setter loads the settings first and then
// changes one field of the result.
bool GameSettings::ShowHud() { return instance().showHud; }
void GameSettings::ShowHud(bool value) { instance().showHud = value; }
EDamageIndication GameSettings::DamageIndication() { return instance().damageIndication; }
void GameSettings::DamageIndication(EDamageIndication value) { instance().damageIndication = value; }
EDifficultyLevel GameSettings::DifficultyLevel() { return instance().difficultyLevel; }
void GameSettings::DifficultyLevel(EDifficultyLevel value) { instance().difficultyLevel = value; }
bool GameSettings::InvertLookX() { return instance().invertLookX; }
void GameSettings::InvertLookX(bool value) { instance().invertLookX = value; }
bool GameSettings::InvertLookY() { return instance().invertLookY; }
void GameSettings::InvertLookY(bool value) { instance().invertLookY = value; }
float GameSettings::LookSensitivity() { return instance().lookSensitivity; }
void GameSettings::LookSensitivity(float value) { instance().lookSensitivity = value; }

// The field and the type must name the same volume, since one selects what is stored and the other
// which mixer parameter moves. An equal value returns early: from 0, writing -10 stores it and
// sets the mixer, and writing -10 again does nothing.
void GameSettings::WriteVolume(float GameSettings::*field, EVolumeType type, float value) {
    GameSettings& s = instance();
    if (s.*field == value)
        return;
    s.*field = value;
    SetVolumeByType(type, value);
}

float GameSettings::MasterVolume() { return instance().masterVolume; }
void GameSettings::MasterVolume(float value) { WriteVolume(&GameSettings::masterVolume, EVolumeType::Master, value); }
float GameSettings::MusicVolume() { return instance().musicVolume; }
void GameSettings::MusicVolume(float value) { WriteVolume(&GameSettings::musicVolume, EVolumeType::Music, value); }
float GameSettings::SFXVolume() { return instance().sfxVolume; }
void GameSettings::SFXVolume(float value) { WriteVolume(&GameSettings::sfxVolume, EVolumeType::SFX, value); }
float GameSettings::VoiceVolume() { return instance().voiceVolume; }
void GameSettings::VoiceVolume(float value) { WriteVolume(&GameSettings::voiceVolume, EVolumeType::Voice, value); }

// These read the settings kept at the time of the call. A source that was given a group earlier is
// not changed when Use or Unload replaces the settings.
fen::AudioMixerPtr GameSettings::MasterMixer() { return instance().masterMixer.asset; }
fen::AudioMixerGroupPtr GameSettings::SFXOutput() { return instance().sfxOutput.asset; }
fen::AudioMixerGroupPtr GameSettings::MusicOutput() { return instance().musicOutput.asset; }
fen::AudioMixerGroupPtr GameSettings::VoiceOutput() { return instance().voiceOutput.asset; }

float GameSettings::InvertLookPosNegValue_X() { return instance().invertLookX ? -1.0f : 1.0f; }
float GameSettings::InvertLookPosNegValue_Y() { return instance().invertLookY ? -1.0f : 1.0f; }
// The same as the sign from InvertLookPosNegValue_X times the sensitivity: 1.5 gives -1.5 when
// inverted and 1.5 otherwise.
float GameSettings::GetLookSensitivityByInvert_X() {
    const GameSettings& s = instance();
    return s.invertLookX ? -s.lookSensitivity : s.lookSensitivity;
}
float GameSettings::GetLookSensitivityByInvert_Y() {
    const GameSettings& s = instance();
    return s.invertLookY ? -s.lookSensitivity : s.lookSensitivity;
}

// The texts must match the parameter names in the mixer exactly. They are literals, so the
// returned pointer never expires.
const char* GameSettings::ParameterName(EVolumeType type) {
    switch (type) {
    case EVolumeType::Master: return "MasterVolume";
    case EVolumeType::Music: return "MusicVolume";
    case EVolumeType::SFX: return "SFXVolume";
    case EVolumeType::Voice: return "VoiceVolume";
    }
    // Reached only by a value cast from outside the four enumerators.
    return "";
}

// Changes the mixer alone: a direct call leaves the stored volume as it was. Without a mixer
// nothing happens.
void GameSettings::SetVolumeByType(EVolumeType type, float volume) {
    // The mixer reports an unknown parameter itself, once.
    if (fen::AudioMixer* mixer = instance().masterMixer.get())
        mixer->SetFloat(ParameterName(type), volume);
}

// Sends the stored values without comparing them, which is needed after a load or Use, because
// WriteVolume skips a value that equals the stored one.
void GameSettings::UpdateMixerVolumes() {
    const GameSettings& s = instance();
    SetVolumeByType(EVolumeType::Master, s.masterVolume);
    SetVolumeByType(EVolumeType::Music, s.musicVolume);
    SetVolumeByType(EVolumeType::SFX, s.sfxVolume);
    SetVolumeByType(EVolumeType::Voice, s.voiceVolume);
}

} // namespace Korvane
