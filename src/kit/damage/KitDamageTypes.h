#pragma once
namespace Korvane {
// Registers the damage classes (DamageHandler, Health, Respawner) by name.
void RegisterKitDamageTypes();
} // namespace Korvane
