/*
 * Makes the ad components known by name to the type registry, one call per type, then adds the
 * console command; a new ad component needs its own line here.
 */
#include "ads/AdsTypes.h"

#include "ads/AdOverlay.h"
#include "ads/AdsConsole.h"
#include "ads/AdsLoader.h"
#include "ads/AdsManager.h"
#include "ads/GoogleAdMobController.h"
#include "ads/LudraAdController.h"
#include "platform/core/Reflect.h"

namespace fen {

void RegisterAdsTypes() {
    Types::Register<AdsManager>("AdsManager");
    Types::Register<AdsLoader>("AdsLoader");
    Types::Register<GoogleAdMobController>("GoogleAdMobController");
    Types::Register<LudraAdController>("LudraAdController");
    Types::Register<AdOverlay>("AdOverlay");
    RegisterAdsConsole();
}

} // namespace fen
