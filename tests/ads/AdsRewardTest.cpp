// What the facade's rewarded videos give and how often its interstitials show.
#include <gtest/gtest.h>

#include "AdsTestFixture.h"
#include "ads/AdOverlay.h"
#include "platform/core/Prefs.h"

namespace fen::test {
namespace {

class AdsRewardTest : public AdsFixture {
protected:
    int Coins() { return Prefs::GetInt("Coins", 0); }
    // A new engine and SDKs for the next case of a table.
    void Fresh() {
        AdsSdk::Shutdown();
        AdsManager::instance.Reset();
        // The old engine is destroyed before the new one is built. Assigning over it directly
        // would construct the second engine while the first was still alive.
        engine.reset();
        engine = std::make_unique<Engine>();
    }
    std::string Notice() { return AdOverlay::Ensure(*engine).notice(); }
};

TEST_F(AdsRewardTest, AVideoWatchedToTheEndGrantsItsCoinsOnceAndOneClosedEarlyNothing) {
    struct Case {
        const char* name;
        bool firstNetworkFilled;
        bool closedEarly;
        int coins;
        const char* notice;
    };
    const Case cases[] = {
        {"first network, watched", true, false, 100, "Reward: +100 coins"},
        {"second network, watched", false, false, 100, "Reward: +100 coins"},
        {"first network, closed early", true, true, 0, "Closed before the end: no reward"},
        {"second network, closed early", false, true, 0, "Closed before the end: no reward"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // With a fill rate of 0 the first network has no video to offer, so the facade has to fall
        // back on the second.
        settings.mobileAds.rewarded.fillRate = c.firstNetworkFilled ? 1.0 : 0.0;
        settings.mobileAds.fullScreen.closeButtonDelay = 1.0;
        settings.ludraAds.fullScreen.closeButtonDelay = 1.0;
        FullScreenAd::SetSelfClosing(!c.closedEarly);
        ASSERT_TRUE(Start({.rewardCoins = 100}));
        Run(20);
        // Set after Start in each case, so the total left by the case before does not count.
        // Starting at 40 shows that the reward is added and not just stored: a watched video gives
        // 140, one closed early leaves 40.
        Prefs::SetInt("Coins", 40);
        manager().ShowRewarded();
        EXPECT_TRUE(manager().rewardOwed());
        Run(1);
        ASSERT_TRUE(FullScreenAd::IsShowing());
        if (c.closedEarly) {
            // Twelve frames of 0.1 s get past the close button delay of 1 s, so the Close below
            // comes once closing is allowed but before the end.
            RunSeconds(1.2f);
            FullScreenAd::Close();
            Run(3);
        } else {
            RunSeconds(7.0f);
        }
        EXPECT_FALSE(FullScreenAd::IsShowing());
        EXPECT_EQ(Coins(), 40 + c.coins);
        EXPECT_EQ(Notice(), c.notice);
        EXPECT_FALSE(manager().rewardOwed());
        // A late or repeated completion of the same ad grants nothing more.
        manager().GiveReward();
        EXPECT_EQ(Coins(), 40 + c.coins);
    }
}

TEST_F(AdsRewardTest, ACompletionWithoutAShownVideoGrantsNothing) {
    ASSERT_TRUE(Start({.rewardCoins = 100}));
    Run(5);
    manager().GiveReward();
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(log.Contains(ELogLevel::Normal, "Reward ignored"));
}

TEST_F(AdsRewardTest, InterstitialsKeepTheirMinimumIntervalInRealTime) {
    struct Request {
        float atSeconds;
        bool shown;
    };
    struct Case {
        float interval;
        std::vector<Request> requests;
    };
    // With a 60 s interval the show at 0 blocks 10 and 59, and 61 passes. The refusal at 59 must
    // not restart the interval, or 61 would fail too. From 61 on, 70 is only 9 s later, while 125
    // is 64 s later.
    const Case cases[] = {
        {0.0f, {{0.0f, true}, {10.0f, true}, {20.0f, true}}},
        {60.0f, {{0.0f, true}, {10.0f, false}, {59.0f, false}, {61.0f, true}, {70.0f, false}, {125.0f, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("interval " + std::to_string(c.interval));
        Fresh();
        ASSERT_TRUE(Start({.interstitialMinInterval = c.interval}));
        Run(20);
        float now = 0.0f;
        for (const Request& r : c.requests) {
            SCOPED_TRACE("request at " + std::to_string(r.atSeconds));
            RunSeconds(r.atSeconds - now, 0.5f);
            now = r.atSeconds;
            // The log carries over from earlier requests and cases, so each request is judged by
            // whether it adds a skip message, not by the total.
            const int skipped = log.Count(ELogLevel::Normal, "Interstitial skipped");
            manager().ShowBothInterstitial();
            EXPECT_EQ(log.Count(ELogLevel::Normal, "Interstitial skipped") == skipped, r.shown);
        }
    }
}

TEST_F(AdsRewardTest, TheShippedAdDataCapsInterstitialsAndSetsTheReward) {
    ASSERT_TRUE(Start({.settingsAsset = "AdsConfig"}));
    Run(2);
    // The scene itself passes 0 for both values, so what is checked here can only come from the
    // asset.
    EXPECT_EQ(manager().interstitialMinInterval, 60.0f);
    EXPECT_GT(manager().rewardCoins, 0);
}

} // namespace
} // namespace fen::test
