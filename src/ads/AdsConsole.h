#pragma once

namespace fen {
// The "ads" console command (show, close and inspect ads from scripts and the in-game
// console) and the run report's "ads" section.
void RegisterAdsConsole();
} // namespace fen
