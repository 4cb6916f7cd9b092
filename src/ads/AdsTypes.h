#pragma once

namespace fen {
// Registers the ad facade, its loader, both network controllers and the ad overlay by
// name, with the "ads" console command and report section.
void RegisterAdsTypes();
} // namespace fen
