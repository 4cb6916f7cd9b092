#pragma once
// Drives the second ad network: picks the game id and placements for the platform,
// initialises the SDK, loads the interstitial and rewarded placements once it is ready,
// shows them on the facade's request and reports a fully watched rewarded video.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/services/LudraAds.h"

namespace fen {
template <class T> class TypeBuilder;
}

class LudraAdController : public fen::Behaviour {
public:
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    std::string _gameId;
    std::string _androidAdUnitId = "Interstitial_Android";
    std::string _iOsAdUnitId = "Interstitial_iOS";
    std::string _androidVideoAdUnitId = "Rewarded_Android";
    std::string _iOSVideoAdUnitId = "Rewarded_iOS";
    std::string _adUnitId;
    std::string _videoAdUnitId;

    LudraAdController();
    ~LudraAdController() override;

    void AdsInitialize();
    void LoadAd();
    void ShowAd();
    void ShowVideoAd();

    // The SDK's listener callbacks (main thread).
    void OnInitializationComplete();
    void OnInitializationFailed(fen::ludra::EInitializationError error, const std::string& message);
    void OnAdLoaded(const std::string& placementId);
    void OnAdFailedToLoad(const std::string& placementId, fen::ludra::ELoadError error, const std::string& message);
    void OnShowFailure(const std::string& placementId, fen::ludra::EShowError error, const std::string& message);
    void OnShowStart(const std::string& placementId);
    void OnShowClick(const std::string& placementId);
    void OnShowComplete(const std::string& placementId, fen::ludra::EShowCompletionState state);

    static void Reflect(fen::TypeBuilder<LudraAdController>& t);

private:
    class Listener;
    // Handed to the SDK; it forwards to this component while the component lives.
    std::shared_ptr<Listener> m_Listener;
};
