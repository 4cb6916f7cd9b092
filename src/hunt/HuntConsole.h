#pragma once
// The hunting game's console command and report section.
#include <nlohmann/json.hpp>

namespace HuntConsole {
// "hunt kill N": kills N live ducks through their Health, as shots would.
void Register();
// Kills up to n live ducks; returns how many were killed.
int KillDucks(int n);
// The report's "game" section: the hunting scene's state, or the menu's.
nlohmann::json GameSection();
} // namespace HuntConsole
