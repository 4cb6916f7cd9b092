/*
 * Holds the first network's shared state and decides the outcomes that its ad classes ask for.
 * Initialize schedules the result of starting; BannerView and InterstitialAd record requests here,
 * wait for LoadLatency and then call DecideLoad, which weighs the init flags, a configured failure
 * and the fill rate. Callbacks of Initialize and OpenAdInspector run on the worker thread, and
 * ExecuteInUpdate takes an action from there to the main thread. Reset returns the state to its
 * start.
 */
#include "platform/services/MobileAds.h"

#include <mutex>
#include <random>

#include "platform/base/Log.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/BannerView.h"
#include "platform/services/SdkRuntime.h"

namespace fen::mobileads {

namespace {

struct State {
    // Only the request configuration may be read from another thread (SDK internals).
    std::mutex mutex;
    RequestConfiguration config;
    bool pauseOnBackground = false;
    bool initializeCalled = false;
    bool initialized = false;
    bool initFailed = false;
    // Weak, so the list does not keep views alive; gone ones stay as empty entries until Reset.
    std::vector<std::weak_ptr<BannerView>> banners;
    std::vector<AdRequest> requests;
    std::mt19937 rng{1};
};

State& S() {
    static State state;
    return state;
}

const MobileAdsBehaviour& Behaviour() { return AdsSdk::Settings().mobileAds; }

const AdUnitBehaviour& Unit(detail::EFormat format) {
    switch (format) {
    case detail::EFormat::Banner: return Behaviour().banner;
    case detail::EFormat::Interstitial: return Behaviour().interstitial;
    case detail::EFormat::Rewarded: break;
    }
    return Behaviour().rewarded;
}

LoadAdError MakeError(int code, std::string message) {
    LoadAdError e;
    e.code = code;
    e.message = std::move(message);
    return e;
}

} // namespace

void MobileAds::SetiOSAppPauseOnBackground(bool pause) { S().pauseOnBackground = pause; }

bool MobileAds::iOSAppPauseOnBackground() { return S().pauseOnBackground; }

void MobileAds::SetRequestConfiguration(const RequestConfiguration& config) {
    std::lock_guard lock(S().mutex);
    S().config = config;
}

// The copy is made under the lock, so a caller on another thread never sees a half-written
// configuration.
RequestConfiguration MobileAds::GetRequestConfiguration() {
    std::lock_guard lock(S().mutex);
    return S().config;
}

void MobileAds::Initialize(InitCompleteAction onComplete) {
    State& s = S();
    s.initializeCalled = true;
    const bool fails = Behaviour().initFails;
    SdkRuntime& rt = SdkRuntime::Get();
    rt.Schedule(Behaviour().initLatency, ESdkThread::Main, [fails] {
        S().initialized = !fails;
        S().initFailed = fails;
        if (fails)
            Log::Normal("Mobile ads: the SDK could not start its adapters");
    });
    if (!onComplete)
        return;
    InitializationStatus status;
    status.ready = !fails;
    // The status is worked out beforehand and carried along, so the worker task does not touch the
    // main-thread state.
    rt.Schedule(Behaviour().initLatency, ESdkThread::Worker,
                [onComplete = std::move(onComplete), status] { onComplete(status); });
}

void MobileAds::OpenAdInspector(AdInspectorClosedAction onClosed) {
    // The inspector needs a started SDK, as the real one does.
    std::optional<AdInspectorError> error;
    if (!S().initialized) {
        AdInspectorError e;
        e.code = 0;
        e.message = "The Mobile Ads SDK is not initialised.";
        error = e;
    }
    if (!onClosed)
        return;
    // Null tells the callback that there was no error. Otherwise the pointer leads into the task's
    // own copy and is good only during the call.
    SdkRuntime::Get().Schedule(Behaviour().inspectorLatency, ESdkThread::Worker,
                               [onClosed = std::move(onClosed), error] { onClosed(error ? &*error : nullptr); });
}

bool MobileAds::initializeCalled() { return S().initializeCalled; }

bool MobileAds::initialized() { return S().initialized; }

// The function passed in must not create a banner, as that would add to the list being walked.
void MobileAds::ForEachBanner(const std::function<void(const BannerView&)>& fn) {
    for (const auto& weak : S().banners)
        if (auto banner = weak.lock(); banner && !banner->isDestroyed())
            fn(*banner);
}

std::vector<BannerInfo> MobileAds::Banners() {
    std::vector<BannerInfo> out;
    ForEachBanner([&out](const BannerView& b) {
        out.push_back({b.unitId(), b.size(), b.position(), b.isLoaded(), b.isVisible()});
    });
    return out;
}

std::vector<AdRequest> MobileAds::Requests() { return S().requests; }

void MobileAds::Reset() {
    // State holds a mutex and so cannot be assigned afresh; a new field has to be reset here by
    // hand.
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        s.config = RequestConfiguration{};
    }
    s.pauseOnBackground = false;
    s.initializeCalled = false;
    s.initialized = false;
    s.initFailed = false;
    s.banners.clear();
    s.requests.clear();
    s.rng.seed(AdsSdk::Settings().seed);
}

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    if (action)
        SdkRuntime::Get().PostToMain(std::move(action));
}

namespace detail {

double LoadLatency(EFormat format) { return Unit(format).loadLatency; }

LoadOutcome DecideLoad(EFormat format) {
    State& s = S();
    const AdUnitBehaviour& unit = Unit(format);
    LoadOutcome out;
    // It is enough that Initialize was called: a load that comes due before the init latency is
    // over is decided as usual.
    if (!s.initializeCalled || s.initFailed) {
        out.error = MakeError(0, "Internal error. The Mobile Ads SDK is not initialised.");
        return out;
    }
    if (unit.failure == EAdFailure::Load) {
        out.error = MakeError(unit.errorCode, unit.errorMessage);
        return out;
    }
    bool filled = unit.fillRate >= 1.0;
    // A fill rate of 0.3 fills when the draw from 0 up to 1 is below 0.3; rates of 0 and 1 need no
    // draw.
    if (!filled && unit.fillRate > 0.0)
        filled = std::uniform_real_distribution<double>(0.0, 1.0)(s.rng) < unit.fillRate;
    if (!filled) {
        out.error = MakeError(3, "No fill.");
        return out;
    }
    out.filled = true;
    return out;
}

// Only a failure set for showing counts here; one set for loading is dealt with in DecideLoad.
std::optional<AdError> ShowFailure(EFormat format) {
    const AdUnitBehaviour& unit = Unit(format);
    if (unit.failure != EAdFailure::Show)
        return std::nullopt;
    AdError e;
    e.code = unit.errorCode;
    e.message = unit.errorMessage;
    return e;
}

void NoteRequest(const AdRequest& request) { S().requests.push_back(request); }

void RegisterBanner(const std::weak_ptr<BannerView>& banner) { S().banners.push_back(banner); }

} // namespace detail

} // namespace fen::mobileads
