/*
 * Turns the words after "ads" into calls on the ad facade or on the full-screen ad itself, and
 * answers with a result for the console. Status gathers the ad state into one JSON object that
 * serves both the status command and the run report, so the two have the same shape. Interstitial
 * and rewarded commands go through AdsManager, as game code does, and so meet its frequency cap
 * and network fallback.
 */
#include "ads/AdsConsole.h"
#include "platform/base/JsonText.h"

#include <nlohmann/json.hpp>

#include "ads/AdsManager.h"
#include "ads/GoogleAdMobController.h"
#include "platform/core/Console.h"
#include "platform/core/Report.h"
#include "platform/services/FullScreenAd.h"
#include "platform/services/MobileAds.h"

namespace fen {

namespace {

const char* kHelp =
    "ads interstitial|admob|ludra|rewarded | ads banner|bigbanner show|hide | ads close | ads click | ads status";

nlohmann::json Status() {
    nlohmann::json out;
    FullScreenAdView view = FullScreenAd::Current();
    out["showing"] = view.showing;
    // The details are present only while an ad shows, so a reader must test "showing" first.
    if (view.showing) {
        out["network"] = view.network;
        out["unit"] = view.unitId;
        out["kind"] = view.kind == EAdKind::Rewarded ? "rewarded" : "interstitial";
        out["elapsed"] = view.elapsed;
        out["closeButton"] = view.closeButtonVisible;
    }
    out["shown"] = FullScreenAd::shownCount();
    out["rewards"] = AdsManager::rewardsGiven();
    // A banner that is loaded but hidden, or visible but not loaded, adds 0.
    int banners = 0;
    for (const auto& b : mobileads::MobileAds::Banners())
        banners += b.loaded && b.visible ? 1 : 0;
    out["bannersVisible"] = banners;
    // Without a manager both ready keys are left out; with a manager but no first controller they
    // are false.
    if (AdsManager* m = AdsManager::instance.Get()) {
        GoogleAdMobController* first = m->googleAdMob.Get();
        out["interstitialReady"] = first != nullptr && first->IsInterstitialReady();
        out["rewardedReady"] = first != nullptr && first->IsRewardedReady();
    }
    return out;
}

CommandResult Run(const std::vector<std::string>& args) {
    if (args.empty())
        return CommandResult::Fail(std::string("usage: ") + kHelp);
    const std::string& what = args[0];
    // Status, close and click work without an AdsManager, so they come before the check for one.
    if (what == "status")
        return CommandResult::Ok(fen::JsonText(Status()));
    if (what == "close") {
        if (!FullScreenAd::IsShowing())
            return CommandResult::Fail("no ad is showing");
        if (!FullScreenAd::Current().closeButtonVisible)
            return CommandResult::Fail("the close button is not shown yet");
        FullScreenAd::Close();
        return CommandResult::Ok();
    }
    if (what == "click") {
        if (!FullScreenAd::IsShowing())
            return CommandResult::Fail("no ad is showing");
        FullScreenAd::Click();
        return CommandResult::Ok();
    }
    AdsManager* m = AdsManager::instance.Get();
    if (m == nullptr)
        return CommandResult::Fail("there is no AdsManager");
    if (what == "interstitial") {
        m->ShowBothInterstitial();
    } else if (what == "admob") {
        m->ShowAdmobInterstitial();
    } else if (what == "ludra") {
        m->ShowLudraInterstitial();
    } else if (what == "rewarded") {
        m->ShowRewarded();
    } else if ((what == "banner" || what == "bigbanner") && args.size() == 2 &&
               (args[1] == "show" || args[1] == "hide")) {
        // The second word is known to be show or hide here; "ads banner" alone has already gone to
        // the usage text.
        const bool show = args[1] == "show";
        if (what == "banner")
            show ? m->ShowBanner() : m->HideBanner();
        else
            show ? m->ShowBigBanner() : m->HideBigBanner();
    } else {
        return CommandResult::Fail(std::string("usage: ") + kHelp);
    }
    // Ok means the request was passed on, not that an ad appeared: the facade may skip it.
    return CommandResult::Ok();
}

} // namespace

void RegisterAdsConsole() {
    Console::Register("ads", kHelp, Run);
    Report::SetSection("ads", [] { return Status(); });
}

} // namespace fen
