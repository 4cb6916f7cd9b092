#pragma once
// Drives the first ad network: one banner, one large banner, one interstitial and one
// rewarded ad, loaded after the SDK starts and shown on the ad facade's request.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/BannerView.h"
#include "platform/services/InterstitialAd.h"
#include "platform/services/MobileAdsTypes.h"
#include "platform/services/RewardedAd.h"

namespace fen {
template <class T> class TypeBuilder;
}

class GoogleAdMobController : public fen::Behaviour {
public:
    // The network's published sample units, used in test mode.
    static constexpr const char* kTestBannerID = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialID = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedVideoID = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kRequestKeyword = "ludra-admob-sample";

    bool admobTestBool = false;
    bool useBanners = false;
    std::string bannerID;
    fen::mobileads::EAdPosition bannerPosition = fen::mobileads::EAdPosition::Bottom;
    std::string bigBannerID;
    fen::mobileads::EAdPosition bigBannerPosition = fen::mobileads::EAdPosition::Center;
    std::string interstitialID;
    std::string rewardedVideoID;

    std::shared_ptr<fen::mobileads::BannerView> bannerView;
    std::shared_ptr<fen::mobileads::BannerView> bigBannerView;
    std::shared_ptr<fen::mobileads::InterstitialAd> interstitialAd;
    std::shared_ptr<fen::mobileads::RewardedAd> rewardedAd;

    GoogleAdMobController();
    ~GoogleAdMobController() override;

    void AdsInitalize();
    void ShowBanner();
    void HideBanner();
    void ShowBigBanner();
    void HideBigBanner();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void OpenAdInspector();
    bool IsInterstitialReady();
    bool IsRewardedReady();

    // Rewarded-ad events; they run on whatever thread the SDK raises them and only log,
    // handing the reward to the main thread.
    void HandleRewardBasedVideoLoaded(fen::mobileads::RewardedAd* sender, const fen::mobileads::EventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(fen::mobileads::RewardedAd* sender,
                                            const fen::mobileads::AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(fen::mobileads::RewardedAd* sender, const fen::mobileads::EventArgs& args);
    void HandleRewardBasedVideoClosed(fen::mobileads::RewardedAd* sender, const fen::mobileads::EventArgs& args);
    void HandleRewardBasedVideoRewarded(fen::mobileads::RewardedAd* sender, const fen::mobileads::Reward& args);

    void OnDestroy() override;

    static void Reflect(fen::TypeBuilder<GoogleAdMobController>& t);

private:
    struct CallbackGuard;

    void RequestBannerAd();
    void RequestBigBannerAd();
    fen::mobileads::AdRequest CreateAdRequest();
    void HandleInitCompleteAction(const fen::mobileads::InitializationStatus& status);
    // The work after initialisation, on the main thread.
    void AfterInitialisation();

    // SDK callbacks reach this component only through the guard, which is cut when it goes.
    std::shared_ptr<CallbackGuard> m_Guard;
};
