/*
 * Plays an ad network locally: initialisation, loads and shows run as delayed tasks whose outcomes
 * come from the AdsSdk settings. Initialize moves the state to Ready or Failed after a latency;
 * loads asked for meanwhile wait and start then. A filled load marks its placement in the loaded
 * map, and Show uses that mark up when it puts the ad in the shared full-screen slot. Apart from
 * clicks and Initialize on a ready SDK, listeners are called from scheduled tasks, not inside the
 * call that caused them.
 */
#include "platform/services/LudraAds.h"

#include <map>
#include <random>
#include <vector>

#include "platform/services/AdsSdk.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/SdkRuntime.h"

namespace fen::ludra {

namespace {

enum class EInitState { None, Initialising, Ready, Failed };

struct State {
    EInitState init = EInitState::None;
    std::string gameId;
    bool testMode = false;
    std::vector<std::shared_ptr<IInitializationListener>> waitingInit;
    // Loads asked for before initialisation finished; they start when it does.
    std::vector<std::pair<std::string, std::shared_ptr<ILoadListener>>> waitingLoads;
    // True from a filled load until the ad is shown or its show fails as configured; a missing
    // entry means false.
    std::map<std::string, bool> loaded;
    std::mt19937 rng{1};
};

State& S() {
    static State state;
    return state;
}

const LudraAdsBehaviour& Behaviour() { return AdsSdk::Settings().ludraAds; }

void Later(double delay, SdkRuntime::Task task) {
    SdkRuntime::Get().Schedule(delay, ESdkThread::Main, std::move(task));
}

// Finds the enum value whose ToString matches a name from the settings, with the fallback for an
// unknown or misspelt one. The list passed as all must hold every value that the settings may
// select.
template <class E, std::size_t N> E FromName(const std::string& name, const E (&all)[N], E fallback) {
    for (E e : all)
        if (name == ToString(e))
            return e;
    return fallback;
}

// Null when the settings have no such placement. The pointer leads into the settings, so it should
// not be kept across a delay.
const AdUnitBehaviour* Placement(const std::string& id) {
    auto it = Behaviour().placements.find(id);
    return it == Behaviour().placements.end() ? nullptr : &it->second;
}

// Used once initialisation has ended, well or badly. An unknown placement fails with no latency; a
// known one is decided after its own latency, checking the state, a configured failure and the
// fill rate in that order.
void StartLoad(const std::string& id, std::shared_ptr<ILoadListener> listener) {
    const AdUnitBehaviour* unit = Placement(id);
    if (unit == nullptr) {
        Later(0.0, [id, listener] {
            if (listener)
                listener->OnAdFailedToLoad(id, ELoadError::InvalidArgument, "Placement " + id + " does not exist");
        });
        return;
    }
    // The settings are copied into the task, so a load under way keeps the behaviour it started
    // with.
    Later(unit->loadLatency, [id, listener, unit = *unit] {
        State& st = S();
        // Loads that waited for a failed initialisation end here.
        if (st.init != EInitState::Ready) {
            if (listener)
                listener->OnAdFailedToLoad(id, ELoadError::InitializeFailed, "Ludra Ads is not initialized");
            return;
        }
        if (unit.failure == EAdFailure::Load) {
            static const ELoadError all[] = {ELoadError::Unknown,       ELoadError::InitializeFailed,
                                             ELoadError::InternalError, ELoadError::InvalidArgument,
                                             ELoadError::NoFill,        ELoadError::Timeout};
            if (listener)
                listener->OnAdFailedToLoad(id, FromName(unit.errorName, all, ELoadError::Unknown), unit.errorMessage);
            return;
        }
        bool filled = unit.fillRate >= 1.0;
        // With a fill rate of 0.25 about one draw in four fills. Rates of 0 and of 1 or more make
        // no draw and leave the generator's sequence alone.
        if (!filled && unit.fillRate > 0.0)
            filled = std::uniform_real_distribution<double>(0.0, 1.0)(st.rng) < unit.fillRate;
        if (!filled) {
            if (listener)
                listener->OnAdFailedToLoad(id, ELoadError::NoFill, "No fill for placement " + id);
            return;
        }
        st.loaded[id] = true;
        if (listener)
            listener->OnAdLoaded(id);
    });
}

// Reports the failure from a task, so OnShowFailure does not run inside the caller's Show.
void FailShow(const std::string& id, std::shared_ptr<IShowListener> listener, EShowError error, std::string message) {
    Later(0.0, [id, listener, error, message = std::move(message)] {
        if (listener)
            listener->OnShowFailure(id, error, message);
    });
}

} // namespace

const char* ToString(EInitializationError e) {
    switch (e) {
    case EInitializationError::Unknown: return "UNKNOWN";
    case EInitializationError::InternalError: return "INTERNAL_ERROR";
    case EInitializationError::InvalidArgument: return "INVALID_ARGUMENT";
    case EInitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* ToString(ELoadError e) {
    switch (e) {
    case ELoadError::Unknown: return "UNKNOWN";
    case ELoadError::InitializeFailed: return "INITIALIZE_FAILED";
    case ELoadError::InternalError: return "INTERNAL_ERROR";
    case ELoadError::InvalidArgument: return "INVALID_ARGUMENT";
    case ELoadError::NoFill: return "NO_FILL";
    case ELoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* ToString(EShowError e) {
    switch (e) {
    case EShowError::NotInitialized: return "NOT_INITIALIZED";
    case EShowError::NotReady: return "NOT_READY";
    case EShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
    case EShowError::InvalidArgument: return "INVALID_ARGUMENT";
    case EShowError::NoConnection: return "NO_CONNECTION";
    case EShowError::AlreadyShowing: return "ALREADY_SHOWING";
    case EShowError::InternalError: return "INTERNAL_ERROR";
    }
    return "INTERNAL_ERROR";
}

const char* ToString(EShowCompletionState s) {
    switch (s) {
    case EShowCompletionState::Skipped: return "SKIPPED";
    case EShowCompletionState::Completed: return "COMPLETED";
    case EShowCompletionState::Unknown: return "UNKNOWN";
    }
    return "UNKNOWN";
}

// After a failure the state is neither Ready nor Initialising, so a further call starts over.
// While one is running, a second call only adds its listener; its game id and test mode are
// ignored.
void LudraAds::Initialize(const std::string& gameId, bool testMode, std::shared_ptr<IInitializationListener> listener) {
    State& s = S();
    if (s.init == EInitState::Ready) {
        if (listener)
            listener->OnInitializationComplete();
        return;
    }
    if (s.init == EInitState::Initialising) {
        if (listener)
            s.waitingInit.push_back(std::move(listener));
        return;
    }
    s.init = EInitState::Initialising;
    s.gameId = gameId;
    s.testMode = testMode;
    if (listener)
        s.waitingInit.push_back(std::move(listener));
    const LudraAdsBehaviour& b = Behaviour();
    EInitializationError error = EInitializationError::Unknown;
    std::string message;
    bool fails = b.initFails || gameId.empty();
    if (gameId.empty()) {
        error = EInitializationError::InvalidArgument;
        message = "Game id is empty";
    } else if (b.initFails) {
        static const EInitializationError all[] = {EInitializationError::Unknown, EInitializationError::InternalError,
                                                   EInitializationError::InvalidArgument,
                                                   EInitializationError::AdBlockerDetected};
        error = FromName(b.initErrorName, all, EInitializationError::Unknown);
        message = b.initErrorMessage;
    }
    Later(b.initLatency, [fails, error, message] {
        State& st = S();
        st.init = fails ? EInitState::Failed : EInitState::Ready;
        // Both lists are emptied before the listeners run, because a listener may call Initialize
        // or Load again and add to them. The new state is already set, so a Load from
        // OnInitializationComplete starts at once.
        auto listeners = std::move(st.waitingInit);
        st.waitingInit.clear();
        auto loads = std::move(st.waitingLoads);
        st.waitingLoads.clear();
        for (auto& l : listeners) {
            if (fails)
                l->OnInitializationFailed(error, message);
            else
                l->OnInitializationComplete();
        }
        // Run after a failure as well, so that the waiting loads still get their answer.
        for (auto& [id, listener] : loads)
            StartLoad(id, std::move(listener));
    });
}

void LudraAds::Load(const std::string& placementId, std::shared_ptr<ILoadListener> listener) {
    State& s = S();
    if (s.init == EInitState::Initialising) {
        s.waitingLoads.emplace_back(placementId, std::move(listener));
        return;
    }
    if (s.init != EInitState::Ready) {
        Later(0.0, [placementId, listener] {
            if (listener)
                listener->OnAdFailedToLoad(placementId, ELoadError::InitializeFailed, "Ludra Ads is not initialized");
        });
        return;
    }
    StartLoad(placementId, std::move(listener));
}

// The checks run from general to specific, and the first that fails is reported: no
// initialisation, unknown placement, not loaded, configured failure, another ad on screen.
void LudraAds::Show(const std::string& placementId, std::shared_ptr<IShowListener> listener) {
    State& s = S();
    if (s.init != EInitState::Ready) {
        FailShow(placementId, std::move(listener), EShowError::NotInitialized, "Ludra Ads is not initialized");
        return;
    }
    const AdUnitBehaviour* unit = Placement(placementId);
    if (unit == nullptr) {
        FailShow(placementId, std::move(listener), EShowError::InvalidArgument,
                 "Placement " + placementId + " does not exist");
        return;
    }
    if (!s.loaded[placementId]) {
        FailShow(placementId, std::move(listener), EShowError::NotReady, "Placement " + placementId + " is not ready");
        return;
    }
    if (unit->failure == EAdFailure::Show) {
        static const EShowError all[] = {EShowError::NotInitialized,   EShowError::NotReady,
                                         EShowError::VideoPlayerError, EShowError::InvalidArgument,
                                         EShowError::NoConnection,     EShowError::AlreadyShowing,
                                         EShowError::InternalError};
        // A configured show failure uses up the load; the placement has to be loaded again.
        s.loaded[placementId] = false;
        FailShow(placementId, std::move(listener), FromName(unit->errorName, all, EShowError::InternalError),
                 unit->errorMessage);
        return;
    }
    const FullScreenBehaviour& fs = Behaviour().fullScreen;
    auto onClosed = [placementId, listener](bool watchedToEnd) {
        EShowCompletionState state = watchedToEnd ? EShowCompletionState::Completed : EShowCompletionState::Skipped;
        Later(0.0, [placementId, listener, state] {
            if (listener)
                listener->OnShowComplete(placementId, state);
        });
    };
    // A click goes straight to the listener, during FullScreenAd::Click.
    auto onClicked = [placementId, listener] {
        if (listener)
            listener->OnShowClick(placementId);
    };
    if (!FullScreenAd::Begin("ludraAds", placementId, unit->rewarded ? EAdKind::Rewarded : EAdKind::Interstitial,
                             fs.duration, fs.closeButtonDelay, onClosed, onClicked)) {
        FailShow(placementId, std::move(listener), EShowError::AlreadyShowing, "Another ad is showing");
        return;
    }
    // Cleared only once the ad is on screen, so a show refused with AlreadyShowing keeps its load.
    s.loaded[placementId] = false;
    Later(0.0, [placementId, listener] {
        if (listener)
            listener->OnShowStart(placementId);
    });
}

bool LudraAds::isInitialized() { return S().init == EInitState::Ready; }

// Looks the id up with find, so asking does not add an entry as operator[] would.
bool LudraAds::isReady(const std::string& placementId) {
    auto it = S().loaded.find(placementId);
    return it != S().loaded.end() && it->second;
}

const std::string& LudraAds::gameId() { return S().gameId; }

bool LudraAds::testMode() { return S().testMode; }

// Waiting listeners are dropped without a call. The generator is seeded with the settings' seed
// plus one, so with seed 7 it starts from 8 while the first network starts from 7.
void LudraAds::Reset() {
    State& s = S();
    s = State{};
    s.rng.seed(AdsSdk::Settings().seed + 1);
}

} // namespace fen::ludra
