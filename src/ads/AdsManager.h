#pragma once
// The ad facade: one for the whole run, on the object that also carries both network
// controllers. Game code asks it for banners, interstitials and rewarded videos; it
// picks the network, falls back to the second when the first has nothing loaded, and
// can show a short loading screen (on real time, so also while paused) before an
// interstitial.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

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

    void ShowBanner();
    void HideBanner();
    void ShowBigBanner();
    void HideBigBanner();
    void ShowBothInterstitial();
    void ShowAdmobInterstitial();
    void ShowLudraInterstitial();
    void ShowRewarded();
    void GiveReward();

    fen::Routine StartLoading(float duration);
    void Loading_Callback();

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(fen::TypeBuilder<AdsManager>& t);

    // Rewards given in this run (the run report's count).
    static int rewardsGiven() { return s_Rewards; }

private:
    void ShowInterstitial(int route);
    void ShowLoadingCanvas(bool show);

    // A copy from a later scene: it destroys itself and must not touch the SDKs.
    bool m_Duplicate = false;
    bool m_ReportedNoCanvas = false;
    static inline int s_Rewards = 0;
};
