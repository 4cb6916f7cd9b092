#pragma once

namespace Korvane {

// Registers the weapon and ballistics components with the engine's type registry.
void RegisterKitWeaponsTypes();

} // namespace Korvane
