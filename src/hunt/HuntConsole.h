#pragma once
// The hunting game's console command and report section.
#include <nlohmann/json.hpp>

namespace fen {
class Engine;
}

namespace HuntConsole {
// "hunt kill N": kills N live ducks through their Health, as shots would.
void Register();
// Kills up to n live ducks of that engine; returns how many were killed.
int KillDucks(const fen::Engine& engine, int n);
// The report's "game" section: the hunting scene's state, or the menu's.
nlohmann::json GameSection();
} // namespace HuntConsole
