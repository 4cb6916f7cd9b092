/*
 * Checks where the game settings get their values, how look inversion is derived from them and
 * when a volume reaches the audio mixer. Static functions work on one instance, which is loaded on
 * first use and dropped by Unload, so a test must prepare its content before its first read. A
 * volume is held twice, in the instance and as a mixer parameter, and the volume tests compare
 * both sides.
 */
#include "kit/utils/KitFixture.h"
#include "support/TempContentRoot.h"

#include "platform/audio/AudioMixer.h"

#include <filesystem>

namespace Korvane::test {
namespace {

class GameSettingsTest : public KitFixture {
protected:
    float Param(const char* name) {
        // No test sets this value, so if the parameter is missing the result cannot pass for a
        // real volume.
        float v = 12345.0f;
        EXPECT_TRUE(GameSettings::MasterMixer()->GetFloat(name, v)) << name;
        return v;
    }
};

TEST_F(GameSettingsTest, AssetGivesTheMixerAndItsOutputGroups) {
    fen::AudioMixerPtr mixer = GameSettings::MasterMixer();
    ASSERT_NE(mixer, nullptr);
    EXPECT_EQ(GameSettings::SFXOutput(), mixer->FindGroup("SFX"));
    EXPECT_EQ(GameSettings::MusicOutput(), mixer->FindGroup("Music"));
    EXPECT_EQ(GameSettings::VoiceOutput(), mixer->FindGroup("Voice"));
    // Without this check the SFX comparison above would also pass with null on both sides.
    EXPECT_NE(GameSettings::SFXOutput(), nullptr);
    EXPECT_TRUE(GameSettings::ShowHud());
    EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::ForAll);
    EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal);
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

TEST_F(GameSettingsTest, InvertedLookAxes) {
    GameSettings::InvertLookY(true);
    // Inversion is a sign applied on reading: with Y inverted, 2 is read as -2 on Y and stays 2 on
    // X.
    GameSettings::LookSensitivity(2.0f);
    EXPECT_EQ(GameSettings::GetLookSensitivityByInvert_Y(), -2.0f);
    EXPECT_EQ(GameSettings::InvertLookPosNegValue_Y(), -1.0f);
    EXPECT_EQ(GameSettings::GetLookSensitivityByInvert_X(), 2.0f);
    EXPECT_EQ(GameSettings::InvertLookPosNegValue_X(), 1.0f);
}

TEST_F(GameSettingsTest, VolumeWriteTouchesTheMixerOnlyOnChange) {
    // Sets the mixer to 3 behind the settings' back. Writing the volume the settings already hold
    // must leave that 3 alone, while a real change to -10 must replace it.
    GameSettings::MasterMixer()->SetFloat("MusicVolume", 3.0f);
    GameSettings::MusicVolume(GameSettings::MusicVolume());
    EXPECT_EQ(Param("MusicVolume"), 3.0f);
    GameSettings::MusicVolume(-10.0f);
    EXPECT_EQ(GameSettings::MusicVolume(), -10.0f);
    EXPECT_EQ(Param("MusicVolume"), -10.0f);
    EXPECT_EQ(GameSettings::MasterMixer()->FindGroup("Music")->volumeDb(), -10.0f);
}

TEST_F(GameSettingsTest, UpdateMixerVolumesPushesAllFour) {
    GameSettings& s = GameSettings::instance();
    // Direct writes to the fields pass by the setters, so the mixer learns of them through
    // UpdateMixerVolumes alone.
    s.masterVolume = 0.0f;
    s.musicVolume = -5.0f;
    s.sfxVolume = -10.0f;
    s.voiceVolume = -20.0f;
    // 7 differs from all four volumes above, so a parameter that was not pushed would show.
    for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume", "VoiceVolume"})
        GameSettings::MasterMixer()->SetFloat(p, 7.0f);
    GameSettings::UpdateMixerVolumes();
    EXPECT_EQ(Param("MasterVolume"), 0.0f);
    EXPECT_EQ(Param("MusicVolume"), -5.0f);
    EXPECT_EQ(Param("SFXVolume"), -10.0f);
    EXPECT_EQ(Param("VoiceVolume"), -20.0f);
}

TEST_F(GameSettingsTest, WritesLastUntilTheInstanceIsDropped) {
    GameSettings::ShowHud(false);
    GameSettings::DifficultyLevel(EDifficultyLevel::Extreme);
    EXPECT_FALSE(GameSettings::ShowHud());
    EXPECT_EQ(GameSettings::instance().difficultyLevel, EDifficultyLevel::Extreme);
    // Drops the changed instance. The next read loads a new one with the asset's values, so the
    // changes do not survive unless they are saved.
    GameSettings::Unload();
    EXPECT_TRUE(GameSettings::ShowHud());
    EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal);
}

TEST_F(GameSettingsTest, MissingAssetFallsBackToDefaults) {
    // Has to be in place before the first settings read, because that read loads the instance and
    // would find the real asset otherwise.
    fen::test::TempContentRoot empty("kit-no-content");
    std::filesystem::create_directories(empty / "resources");
    EXPECT_TRUE(GameSettings::ShowHud());
    EXPECT_EQ(GameSettings::LookSensitivity(), 1.0f);
    EXPECT_EQ(GameSettings::MasterMixer(), nullptr);
    // Without a mixer a volume change is kept and goes nowhere.
    GameSettings::SFXVolume(-3.0f);
    EXPECT_EQ(GameSettings::SFXVolume(), -3.0f);
    // The missing asset is logged as an error, though play goes on with the defaults.
    EXPECT_TRUE(log.Contains(fen::ELogLevel::Error, "GameSettings"));
}

} // namespace
} // namespace Korvane::test
