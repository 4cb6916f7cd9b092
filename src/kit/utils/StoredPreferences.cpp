/*
 * Copies preference fields between GameSettings and the stored settings, driven by two tables that
 * pair a key name with a member pointer. Apply reads each key that exists and overwrites the field
 * only when the value passes its check; Save writes only what is missing or different. Bools are
 * stored as ints 0 and 1, enums as their int value. A new bool or float needs just a table row,
 * while an enum needs a line in both Apply and Save.
 */
#include "kit/utils/StoredPreferences.h"

#include "kit/utils/GameSettings.h"
#include "platform/core/Prefs.h"

#include <cmath>
#include <string>
#include <type_traits>

namespace Korvane::StoredPreferences {

namespace {

std::string Key(const char* field) { return std::string(KeyPrefix) + field; }

struct BoolField {
    const char* name;
    bool GameSettings::*member;
};
// min and max are inclusive; Apply keeps the field's present value when the stored one lies
// outside them.
struct FloatField {
    const char* name;
    float GameSettings::*member;
    float min, max;
};

constexpr BoolField kBools[] = {
    {"showHud", &GameSettings::showHud},
    {"invertLookX", &GameSettings::invertLookX},
    {"invertLookY", &GameSettings::invertLookY},
};
// Volumes are mixer decibels; a look sensitivity of 0 or less would stop the view.
constexpr FloatField kFloats[] = {
    {"lookSensitivity", &GameSettings::lookSensitivity, 0.01f, 100.0f},
    {"masterVolume", &GameSettings::masterVolume, -80.0f, 20.0f},
    {"musicVolume", &GameSettings::musicVolume, -80.0f, 20.0f},
    {"sfxVolume", &GameSettings::sfxVolume, -80.0f, 20.0f},
    {"voiceVolume", &GameSettings::voiceVolume, -80.0f, 20.0f},
};
// Enum values from 0 to count - 1 are accepted, here 0 to 4, so the count must grow when an
// enumerator is added.
constexpr int kDifficultyCount = 5;
constexpr int kIndicationCount = 3;

void ApplyInt(const char* field, int count, auto& target) {
    const std::string key = Key(field);
    if (!fen::Prefs::HasKey(key))
        return;
    // The fallback -1 fails the range test below, so it can never reach the enum cast.
    const int v = fen::Prefs::GetInt(key, -1);
    if (v >= 0 && v < count)
        target = static_cast<std::remove_reference_t<decltype(target)>>(v);
}

void SaveInt(const char* field, int value) {
    const std::string key = Key(field);
    // HasKey is asked first because a missing key must be written even when GetInt's fallback
    // happens to equal the value.
    if (!fen::Prefs::HasKey(key) || fen::Prefs::GetInt(key) != value)
        fen::Prefs::SetInt(key, value);
}

} // namespace

void Apply(GameSettings& settings) {
    for (const BoolField& f : kBools) {
        const std::string key = Key(f.name);
        if (fen::Prefs::HasKey(key))
            settings.*f.member = fen::Prefs::GetInt(key) != 0;
    }
    for (const FloatField& f : kFloats) {
        const std::string key = Key(f.name);
        if (!fen::Prefs::HasKey(key))
            continue;
        const float v = fen::Prefs::GetFloat(key, settings.*f.member);
        if (std::isfinite(v) && v >= f.min && v <= f.max)
            settings.*f.member = v;
    }
    ApplyInt("difficultyLevel", kDifficultyCount, settings.difficultyLevel);
    ApplyInt("damageIndication", kIndicationCount, settings.damageIndication);
}

void Save(const GameSettings& settings) {
    for (const BoolField& f : kBools)
        SaveInt(f.name, settings.*f.member ? 1 : 0);
    for (const FloatField& f : kFloats) {
        const std::string key = Key(f.name);
        if (!fen::Prefs::HasKey(key) || fen::Prefs::GetFloat(key) != settings.*f.member)
            fen::Prefs::SetFloat(key, settings.*f.member);
    }
    SaveInt("difficultyLevel", static_cast<int>(settings.difficultyLevel));
    SaveInt("damageIndication", static_cast<int>(settings.damageIndication));
}

} // namespace Korvane::StoredPreferences
