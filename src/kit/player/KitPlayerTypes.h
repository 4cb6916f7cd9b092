#pragma once

namespace Korvane {
// The player's components, and the run report's "player" section.
void RegisterKitPlayerTypes();
} // namespace Korvane
