#pragma once
namespace Korvane {
// Registers the pickup and prop classes by name.
void RegisterKitPropsTypes();
} // namespace Korvane
