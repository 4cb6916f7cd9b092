/*
 * Runs the second ad network from start-up to reward. AdsInitialize picks the ids for the platform
 * and starts the SDK; on success the listener's callback leads to LoadAd, which requests both
 * placements. ShowAd and ShowVideoAd then show one each, and the end of a show returns through
 * OnShowComplete, which tells AdsManager whether the rewarded video was finished. The chosen ids
 * are shared state, so AdsInitialize has to come before loading or showing.
 */
#include "ads/LudraAdController.h"

#include "ads/AdsManager.h"
#include "platform/base/Log.h"
#include "platform/core/Reflect.h"
#include "platform/services/Application.h"

using namespace fen::ludra;

// Stands between the SDK and the controller. The SDK is handed a shared pointer to this object
// rather than the controller itself, so a callback that comes after the controller is gone finds
// m_Owner null and does nothing.
class LudraAdController::Listener : public IInitializationListener, public ILoadListener, public IShowListener {
public:
    explicit Listener(LudraAdController* owner) : m_Owner(owner) {}
    void Detach() { m_Owner = nullptr; }

    void OnInitializationComplete() override {
        if (m_Owner)
            m_Owner->OnInitializationComplete();
    }
    void OnInitializationFailed(EInitializationError error, const std::string& message) override {
        if (m_Owner)
            m_Owner->OnInitializationFailed(error, message);
    }
    void OnAdLoaded(const std::string& id) override {
        if (m_Owner)
            m_Owner->OnAdLoaded(id);
    }
    void OnAdFailedToLoad(const std::string& id, ELoadError error, const std::string& message) override {
        if (m_Owner)
            m_Owner->OnAdFailedToLoad(id, error, message);
    }
    void OnShowFailure(const std::string& id, EShowError error, const std::string& message) override {
        if (m_Owner)
            m_Owner->OnShowFailure(id, error, message);
    }
    void OnShowStart(const std::string& id) override {
        if (m_Owner)
            m_Owner->OnShowStart(id);
    }
    void OnShowClick(const std::string& id) override {
        if (m_Owner)
            m_Owner->OnShowClick(id);
    }
    void OnShowComplete(const std::string& id, EShowCompletionState state) override {
        if (m_Owner)
            m_Owner->OnShowComplete(id, state);
    }

private:
    LudraAdController* m_Owner;
};

LudraAdController::LudraAdController() : m_Listener(std::make_shared<Listener>(this)) {}

// Cuts the link first: a listener still held elsewhere would otherwise call into a destroyed
// controller.
LudraAdController::~LudraAdController() { m_Listener->Detach(); }

// Every platform other than iOS takes the Android ids: with the header's defaults _adUnitId
// becomes Interstitial_Android and _videoAdUnitId Rewarded_Android.
void LudraAdController::AdsInitialize() {
    const bool iOS = fen::Application::isIOS();
    _gameId = iOS ? _iOSGameId : _androidGameId;
    _adUnitId = iOS ? _iOsAdUnitId : _androidAdUnitId;
    // Both placements are known before the SDK starts: its completion may arrive at once.
    _videoAdUnitId = iOS ? _iOSVideoAdUnitId : _androidVideoAdUnitId;
    LudraAds::Initialize(_gameId, _testMode, m_Listener);
}

// Sends both requests without waiting for the first; each answer comes back separately with its
// placement id.
void LudraAdController::LoadAd() {
    fen::Log::Normal("Loading Ad: " + _adUnitId);
    LudraAds::Load(_adUnitId, m_Listener);
    fen::Log::Normal("Video Loading Ad: " + _videoAdUnitId);
    LudraAds::Load(_videoAdUnitId, m_Listener);
}

void LudraAdController::ShowAd() {
    fen::Log::Normal("Showing Ad: " + _adUnitId);
    LudraAds::Show(_adUnitId, m_Listener);
}

void LudraAdController::ShowVideoAd() {
    fen::Log::Normal("Showing Ad: " + _videoAdUnitId);
    LudraAds::Show(_videoAdUnitId, m_Listener);
}

void LudraAdController::OnInitializationComplete() {
    fen::Log::Normal("Ludra Ads initialization complete.");
    LoadAd();
}

void LudraAdController::OnInitializationFailed(EInitializationError error, const std::string& message) {
    fen::Log::Normal(std::string("Ludra Ads Initialization Failed: ") + ToString(error) + " - " + message);
}

void LudraAdController::OnAdLoaded(const std::string&) {}

void LudraAdController::OnAdFailedToLoad(const std::string& placementId, ELoadError error, const std::string& message) {
    fen::Log::Normal("Error loading Ad Unit: " + placementId + " - " + ToString(error) + " - " + message);
}

void LudraAdController::OnShowFailure(const std::string& placementId, EShowError error, const std::string& message) {
    fen::Log::Normal("Error showing Ad Unit " + placementId + ": " + ToString(error) + " - " + message);
}

void LudraAdController::OnShowStart(const std::string&) {}

void LudraAdController::OnShowClick(const std::string&) {}

void LudraAdController::OnShowComplete(const std::string& placementId, EShowCompletionState state) {
    // Both placements report here, so a finished interstitial has to stop before the reward: on
    // iOS with the default ids, Interstitial_iOS returns and Rewarded_iOS goes on.
    if (placementId != _videoAdUnitId)
        return;
    // Any state but Completed counts as closed early, and the return keeps GiveReward from
    // following.
    if (state != EShowCompletionState::Completed) {
        if (AdsManager* manager = AdsManager::instance.Get())
            manager->RewardedClosedEarly();
        return;
    }
    fen::Log::Normal("Ludra Ads Rewarded Ad Completed" + _videoAdUnitId);
    if (AdsManager* manager = AdsManager::instance.Get())
        manager->GiveReward();
}

// The placement ids are not registered, so they keep the header's defaults unless code assigns
// them.
void LudraAdController::Reflect(fen::TypeBuilder<LudraAdController>& t) {
    t.Field("_androidGameId", &LudraAdController::_androidGameId);
    t.Field("_iOSGameId", &LudraAdController::_iOSGameId);
    t.Field("_testMode", &LudraAdController::_testMode);
    t.Method("AdsInitialize", &LudraAdController::AdsInitialize);
    t.Method("LoadAd", &LudraAdController::LoadAd);
    t.Method("ShowAd", &LudraAdController::ShowAd);
    t.Method("ShowVideoAd", &LudraAdController::ShowVideoAd);
}
