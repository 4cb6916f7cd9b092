#pragma once

namespace Korvane {

// Registers the weapon components with the engine's type registry.
void RegisterKitWeaponsTypes();

} // namespace Korvane
