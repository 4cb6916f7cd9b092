#pragma once
namespace fen {
// Registers the physics components for scene files and the terrain-data loader.
void RegisterPhysicsTypes();
} // namespace fen
