#pragma once
// The ad facade: one for the whole run, on the object that also carries both network
// controllers. Game code asks it for banners, interstitials and rewarded videos; it
// picks the network, falls back to the second when the first has nothing loaded, and
// can show a short loading screen (on real time, so also while paused) before an
// interstitial.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <string>

namespace fen {
template <class T> class TypeBuilder;
class GameObject;
class Slider;
} // namespace fen

class GoogleAdMobController;
class LudraAdController;

class AdsManager : public fen::Behaviour {
public:
    static fen::Handle<AdsManager> instance;

    bool LoadingBeforeInterstitial = false;
    float loadingTime = 3.0f;
    fen::Handle<fen::GameObject> loadingCanvas;
    fen::Handle<GoogleAdMobController> googleAdMob;
    fen::Handle<LudraAdController> ludraAdController;
    // Route of the loading screen's interstitial: 0 both networks, 1 first only, 2 second only.
    int index = 0;
    fen::Handle<fen::Slider> loadingSlider;
    // The data asset whose "facade" section sets the two values below when the manager
    // starts; empty keeps the values of the scene.
    std::string settingsAsset = "AdsConfig";
    // Real seconds that must pass after an interstitial before the next one is shown (0:
    // every request shows one); ad networks ask publishers to cap the frequency.
    float interstitialMinInterval = 0.0f;
    // Coins a rewarded video grants when it was watched to the end (its button says so).
    int rewardCoins = 0;

    void ShowBanner();
    void HideBanner();
    void ShowBigBanner();
    void HideBigBanner();
    void ShowBothInterstitial();
    void ShowAdmobInterstitial();
    void ShowLudraInterstitial();
    void ShowRewarded();
    void GiveReward();
    // A network's rewarded video went away before its end: no reward, and the player is told.
    void RewardedClosedEarly();

    fen::Routine StartLoading(float duration);
    void Loading_Callback();

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(fen::TypeBuilder<AdsManager>& t);

    // Rewards given in this run (the run report's count).
    static int rewardsGiven() { return s_Rewards; }

    // Whether a rewarded video the facade showed is still waiting for its end.
    bool rewardOwed() const { return m_RewardOwed; }

private:
    void ShowInterstitial(int route);
    void ReadConfig();
    void ShowLoadingCanvas(bool show);

    // A copy from a later scene: it destroys itself and must not touch the SDKs.
    bool m_Duplicate = false;
    bool m_ReportedNoCanvas = false;
    // Set by ShowRewarded, cleared by the reward or the early close: one reward per shown ad.
    bool m_RewardOwed = false;
    // Real time of the last interstitial let through; negative before the first.
    double m_LastInterstitial = -1.0;
    static inline int s_Rewards = 0;
};
