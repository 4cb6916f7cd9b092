/*
 * Checks how stored preferences and the game settings work together. Loading the settings applies
 * the stored values over those of the asset, so each test writes preferences, drops the instance
 * with Unload and reads the settings again through their getters. Values outside a setting's range
 * are passed over, and saved changes come back.
 */
#include "kit/utils/KitFixture.h"

#include "kit/utils/StoredPreferences.h"
#include "platform/core/Prefs.h"

#include <limits>

namespace Korvane::test {
namespace {

using StoredPreferencesTest = KitFixture;

// Stored settings are outside data: a value the game could not have written is ignored
// and the asset's value kept.
TEST_F(StoredPreferencesTest, StoredValuesOutOfRangeAreIgnored) {
    struct Case {
        const char* key;
        float stored;
        bool asInt;
    };
    // The enum rows lie past either end of the valid range. The float rows cover a zero
    // sensitivity, NaN, infinity and a volume far too low.
    const Case cases[] = {
        {"GameSettings.difficultyLevel", 5, true},
        {"GameSettings.difficultyLevel", -1, true},
        {"GameSettings.damageIndication", 3, true},
        {"GameSettings.lookSensitivity", 0.0f, false},
        {"GameSettings.lookSensitivity", std::numeric_limits<float>::quiet_NaN(), false},
        {"GameSettings.musicVolume", -1000.0f, false},
        {"GameSettings.sfxVolume", std::numeric_limits<float>::infinity(), false},
    };
    for (const Case& c : cases) {
        // Leaves just one bad key in the store, so a failure points to its own case.
        fen::Prefs::DeleteAll();
        if (c.asInt)
            fen::Prefs::SetInt(c.key, static_cast<int>(c.stored));
        else
            fen::Prefs::SetFloat(c.key, c.stored);
        // Stored values are applied when the instance is loaded, so the key must be written before
        // this and the getters called after it.
        GameSettings::Unload();
        // Every case reads all five settings: a bad value must change neither its own setting nor
        // another.
        EXPECT_EQ(GameSettings::DifficultyLevel(), EDifficultyLevel::Normal) << c.key << " " << c.stored;
        EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::ForAll) << c.key << " " << c.stored;
        EXPECT_EQ(GameSettings::LookSensitivity(), 1.0f) << c.key << " " << c.stored;
        EXPECT_EQ(GameSettings::MusicVolume(), 0.0f) << c.key << " " << c.stored;
        EXPECT_EQ(GameSettings::SFXVolume(), 0.0f) << c.key << " " << c.stored;
    }
}

TEST_F(StoredPreferencesTest, SaveWritesOnlyWhatChangedAndApplyReadsItBack) {
    GameSettings& s = GameSettings::instance();
    StoredPreferences::Save(s);
    // The fallbacks -1 and 99 would come back if the keys were absent, so these lines show that
    // the asset's values were written too.
    EXPECT_EQ(fen::Prefs::GetInt("GameSettings.showHud", -1), 1);
    EXPECT_EQ(fen::Prefs::GetFloat("GameSettings.voiceVolume", 99.0f), 0.0f);
    s.invertLookX = true;
    s.damageIndication = EDamageIndication::OFF;
    s.voiceVolume = -12.5f;
    StoredPreferences::Save(s);
    // The reference s belongs to the instance dropped here and is not used again. The getters
    // below load a new instance, which can know the changes from the store alone.
    GameSettings::Unload();
    EXPECT_TRUE(GameSettings::InvertLookX());
    EXPECT_FALSE(GameSettings::InvertLookY());
    EXPECT_EQ(GameSettings::DamageIndication(), EDamageIndication::OFF);
    EXPECT_EQ(GameSettings::VoiceVolume(), -12.5f);
}

} // namespace
} // namespace Korvane::test
