#pragma once
// The player's preferences kept in the stored settings, so a choice made in the pause
// menu is there again at the next run. The asset's values are the defaults; a stored
// value that is out of range or not a number is ignored.
namespace Korvane {

class GameSettings;

namespace StoredPreferences {

// Lays the stored values over freshly loaded settings.
void Apply(GameSettings& settings);
// Writes the preferences that differ from what is stored (or are not stored yet).
void Save(const GameSettings& settings);

// The stored-settings key of a preference field: "GameSettings.lookSensitivity".
inline constexpr const char* KeyPrefix = "GameSettings.";

} // namespace StoredPreferences
} // namespace Korvane
