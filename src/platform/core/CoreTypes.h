#pragma once
namespace fen {
// Registers the core's asset loaders (templates) and the core console commands.
void RegisterCoreTypes();
// timescale, scene, dump, prefs, report, quit.
void RegisterCoreCommands();
} // namespace fen
