/*
 * Gives scene buttons parameterless methods that look up the current AdsManager at each click and
 * pass the request on. Most calls end in the manager, which applies its own routing and frequency
 * cap. No state is kept here, so any number of loaders can exist in any scene.
 */
#include "ads/AdsLoader.h"

#include "ads/AdsManager.h"
#include "ads/GoogleAdMobController.h"
#include "platform/core/Reflect.h"

namespace {

// The manager is looked up per call, not stored, so fn gets a live one; when there is none the
// click does nothing.
template <class F> void WithManager(F&& fn) {
    if (AdsManager* manager = AdsManager::instance.Get())
        fn(*manager);
}

} // namespace

void AdsLoader::Show_Banner() {
    WithManager([](AdsManager& m) { m.ShowBanner(); });
}

// The hides go straight to the first network's controller.
void AdsLoader::Hide_Banner() {
    WithManager([](AdsManager& m) {
        if (GoogleAdMobController* first = m.googleAdMob.Get())
            first->HideBanner();
    });
}

void AdsLoader::Show_Big_Banner() {
    WithManager([](AdsManager& m) { m.ShowBigBanner(); });
}

void AdsLoader::Hide_Big_Banner() {
    WithManager([](AdsManager& m) {
        if (GoogleAdMobController* first = m.googleAdMob.Get())
            first->HideBigBanner();
    });
}

void AdsLoader::ShowBothInterstitial() {
    WithManager([](AdsManager& m) { m.ShowBothInterstitial(); });
}

void AdsLoader::ShowAdmobInterstitial() {
    WithManager([](AdsManager& m) { m.ShowAdmobInterstitial(); });
}

void AdsLoader::ShowLudraInterstitial() {
    WithManager([](AdsManager& m) { m.ShowLudraInterstitial(); });
}

void AdsLoader::ShowRewardedAd() {
    WithManager([](AdsManager& m) { m.ShowRewarded(); });
}

// Each string is the name a method is bound by, so renaming one breaks what refers to it.
void AdsLoader::Reflect(fen::TypeBuilder<AdsLoader>& t) {
    t.Method("Show_Banner", &AdsLoader::Show_Banner);
    t.Method("Hide_Banner", &AdsLoader::Hide_Banner);
    t.Method("Show_Big_Banner", &AdsLoader::Show_Big_Banner);
    t.Method("Hide_Big_Banner", &AdsLoader::Hide_Big_Banner);
    t.Method("ShowBothInterstitial", &AdsLoader::ShowBothInterstitial);
    t.Method("ShowAdmobInterstitial", &AdsLoader::ShowAdmobInterstitial);
    t.Method("ShowLudraInterstitial", &AdsLoader::ShowLudraInterstitial);
    t.Method("ShowRewardedAd", &AdsLoader::ShowRewardedAd);
}
