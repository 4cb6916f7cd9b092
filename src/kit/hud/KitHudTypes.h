#pragma once

namespace Korvane {

// Registers the player HUD's component type.
void RegisterKitHudTypes();

} // namespace Korvane
