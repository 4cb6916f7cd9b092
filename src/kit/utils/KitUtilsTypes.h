#pragma once
namespace Korvane {
// Registers the kit utilities' component classes by name.
void RegisterKitUtilsTypes();
} // namespace Korvane
