#pragma once
namespace fen {
// Registers the core's asset loaders (templates) and the core console commands.
void RegisterCoreTypes();
} // namespace fen
