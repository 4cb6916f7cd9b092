#pragma once
// How the ad SDK stand-ins behave: fill, latency and failures per ad format or placement,
// initialisation failure, and how long a shown ad runs. Read from the "AdsConfig" data
// asset so the game and the tests can drive every path of the ad code.
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace fen {

// What goes wrong with an ad unit on purpose: nothing, every load, or every show.
enum class EAdFailure { None, Load, Show };

struct AdUnitBehaviour {
    // Chance in 0..1 that a load that does not fail on purpose gets an ad.
    double fillRate = 1.0;
    // Seconds from the load request to its outcome.
    double loadLatency = 0.5;
    EAdFailure failure = EAdFailure::None;
    // The error reported by a failure on purpose. The first network uses the number,
    // the second the name.
    int errorCode = 0;
    std::string errorName = "INTERNAL_ERROR";
    std::string errorMessage = "Internal error";
    // Second network: the placement pays a reward (only the overlay's wording depends on it).
    bool rewarded = false;
};

struct FullScreenBehaviour {
    // Seconds the test ad runs; watching it this long counts as watched to the end.
    double duration = 5.0;
    // Seconds before the windowed overlay shows its close button.
    double closeButtonDelay = 3.0;
};

struct MobileAdsBehaviour {
    // The physical device that gets test ads (32 upper-case hexadecimal digits), set in
    // the data asset; empty: only the simulator does.
    std::string testDeviceId;
    bool initFails = false;
    double initLatency = 0.3;
    double inspectorLatency = 0.2;
    AdUnitBehaviour banner;
    AdUnitBehaviour interstitial;
    AdUnitBehaviour rewarded;
    FullScreenBehaviour fullScreen;
    double rewardAmount = 10.0;
    std::string rewardType = "coins";
};

struct LudraAdsBehaviour {
    bool initFails = false;
    double initLatency = 0.3;
    std::string initErrorName = "INTERNAL_ERROR";
    std::string initErrorMessage = "Initialization failed";
    // Behaviour of each placement id the network knows; other ids fail to load.
    std::map<std::string, AdUnitBehaviour> placements;
    FullScreenBehaviour fullScreen;
};

struct AdsSdkSettings {
    MobileAdsBehaviour mobileAds;
    LudraAdsBehaviour ludraAds;
    // Seed of the SDKs' own fill draws (the SDKs are not part of the game's randomness).
    unsigned seed = 1;

    // The defaults with the four placements of the second network known and filled.
    static AdsSdkSettings Defaults();
    // Keys missing from the document keep their defaults. False, with the key at fault
    // in error, when a value has the wrong type or is out of range.
    static bool FromJson(const nlohmann::json& doc, AdsSdkSettings& out, std::string& error);
};

} // namespace fen
