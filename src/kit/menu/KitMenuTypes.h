#pragma once

namespace Korvane {

// Registers the pause menu's component types.
void RegisterKitMenuTypes();

} // namespace Korvane
