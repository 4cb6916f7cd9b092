#pragma once

namespace fen {
// Registers the ad facade, its loader, both network controllers and the ad overlay by name.
void RegisterAdsTypes();
} // namespace fen
