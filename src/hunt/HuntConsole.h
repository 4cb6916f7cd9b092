#pragma once
// The hunting game's console command and report section.
#include <nlohmann/json.hpp>

namespace fen {
class Engine;
}
class MoveOnPointScript;

namespace HuntConsole {
// "hunt kill N": kills N live ducks through their Health, as shots would (refused in the
// browser, where the ducks are shot with the fire button). "hunt aim [N]": AimAtDuck.
void Register();
// Kills up to n live ducks of that engine; returns how many were killed.
int KillDucks(const fen::Engine& engine, int n);
// Turns the player's view to live duck n (in the order the engine lists them), or with a
// negative n to the nearest live duck, and keeps it there, leading the duck by the shot's
// flight, until the next shot (HuntAimFollow); the duck, or null when there is no such duck
// or no first-person player.
MoveOnPointScript* AimAtDuck(const fen::Engine& engine, int n);
// The report's "game" section: the hunting scene's state, or the menu's.
nlohmann::json GameSection();
} // namespace HuntConsole
