#pragma once
// The player's preferences: one data asset, "GameSettings" in the resources, loaded on
// first use and kept for the run, with what the pause menu stored in an earlier run laid
// over it (StoredPreferences.h). Every kit component reads them through the static
// properties; a write here is not stored by itself.
#include "kit/damage/EDamageIndication.h"
#include "kit/damage/EDifficultyLevel.h"
#include "kit/utils/EVolumeType.h"
#include "platform/audio/fwd.h"
#include "platform/core/AssetRef.h"

#include <memory>

namespace fen {
template <class T> class TypeBuilder;
class AudioMixer;
class AudioMixerGroup;
} // namespace fen

namespace Korvane {

class GameSettings {
public:
    static constexpr const char* AssetName = "GameSettings";

    bool showHud = true;
    EDamageIndication damageIndication = EDamageIndication::ForAll;
    EDifficultyLevel difficultyLevel = EDifficultyLevel::Normal;
    bool invertLookX = false;
    bool invertLookY = false;
    float lookSensitivity = 1.0f;
    // In the unit of the mixer parameters (decibels, 0 = unchanged level).
    float masterVolume = 0.0f;
    float musicVolume = 0.0f;
    float sfxVolume = 0.0f;
    float voiceVolume = 0.0f;
    fen::AssetRef<fen::AudioMixer> masterMixer;
    fen::AssetRef<fen::AudioMixerGroup> sfxOutput;
    fen::AssetRef<fen::AudioMixerGroup> musicOutput;
    fen::AssetRef<fen::AudioMixerGroup> voiceOutput;

    static void Reflect(fen::TypeBuilder<GameSettings>& t);

    // The kept instance, loaded first when there is none. A missing or broken asset is
    // reported once per load and the defaults are used.
    static GameSettings& instance();
    // Drops the kept instance; the next read loads the asset again.
    static void Unload();
    // Replaces the kept instance (tests, tools).
    static void Use(std::shared_ptr<GameSettings> settings);

    static bool ShowHud();
    static void ShowHud(bool value);
    static EDamageIndication DamageIndication();
    static void DamageIndication(EDamageIndication value);
    static EDifficultyLevel DifficultyLevel();
    static void DifficultyLevel(EDifficultyLevel value);
    static bool InvertLookX();
    static void InvertLookX(bool value);
    static bool InvertLookY();
    static void InvertLookY(bool value);
    static float LookSensitivity();
    static void LookSensitivity(float value);

    static float MasterVolume();
    static void MasterVolume(float value);
    static float MusicVolume();
    static void MusicVolume(float value);
    static float SFXVolume();
    static void SFXVolume(float value);
    static float VoiceVolume();
    static void VoiceVolume(float value);

    static fen::AudioMixerPtr MasterMixer();
    static fen::AudioMixerGroupPtr SFXOutput();
    static fen::AudioMixerGroupPtr MusicOutput();
    static fen::AudioMixerGroupPtr VoiceOutput();

    static float InvertLookPosNegValue_X();
    static float InvertLookPosNegValue_Y();
    static float GetLookSensitivityByInvert_X();
    static float GetLookSensitivityByInvert_Y();

    static void SetVolumeByType(EVolumeType type, float volume);
    static void UpdateMixerVolumes();

    // The mixer parameter a volume type drives: "MasterVolume", "MusicVolume", ...
    static const char* ParameterName(EVolumeType type);

private:
    static std::shared_ptr<GameSettings> Load();
    static void WriteVolume(float GameSettings::*field, EVolumeType type, float value);

    static std::shared_ptr<GameSettings> s_Instance;
};

} // namespace Korvane
