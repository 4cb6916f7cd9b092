#pragma once
// The second ad network's SDK, as a local stand-in: initialisation with a game id, then
// placements loaded and shown by id, every outcome reported to a listener. Callbacks
// arrive on the main thread during the SDK pump, except that initialising an SDK that is
// already initialised reports completion at once. Behaviour comes from "AdsConfig".
#include <memory>
#include <string>

namespace fen::ludra {

enum class EInitializationError { Unknown, InternalError, InvalidArgument, AdBlockerDetected };
enum class ELoadError { Unknown, InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class EShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError
};
enum class EShowCompletionState { Skipped = 0, Completed = 1, Unknown = 2 };

// The code names the network reports ("NO_FILL", "NOT_READY", ...).
const char* ToString(EInitializationError e);
const char* ToString(ELoadError e);
const char* ToString(EShowError e);
const char* ToString(EShowCompletionState s);

class IInitializationListener {
public:
    virtual ~IInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(EInitializationError error, const std::string& message) = 0;
};

class ILoadListener {
public:
    virtual ~ILoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, ELoadError error, const std::string& message) = 0;
};

class IShowListener {
public:
    virtual ~IShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, EShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, EShowCompletionState state) = 0;
};

class LudraAds {
public:
    // The SDK keeps the listeners until it has called them. Main thread.
    static void Initialize(const std::string& gameId, bool testMode, std::shared_ptr<IInitializationListener> listener);
    static void Load(const std::string& placementId, std::shared_ptr<ILoadListener> listener);
    static void Show(const std::string& placementId, std::shared_ptr<IShowListener> listener);

    static bool isInitialized();
    static bool isReady(const std::string& placementId);
    static const std::string& gameId();
    static bool testMode();

    // Forgets everything; AdsSdk::Configure calls it.
    static void Reset();
};

} // namespace fen::ludra
