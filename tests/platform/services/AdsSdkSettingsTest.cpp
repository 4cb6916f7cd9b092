/*
 * Checks how AdsSdkSettings::FromJson turns a JSON document into settings for two ad services. One
 * test reads a document with many keys set and compares the fields, one feeds it single bad
 * values, and the last loads the configuration kept in the source tree. FromJson reports through
 * its return value and fills the error text that the tests print or inspect.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/services/AdsSdkSettings.h"

namespace fen {
namespace {

// The document leaves some things out on purpose, so that defaults and inheritance between entries
// are checked along with the values given.
TEST(AdsSdkSettings, ReadsEveryBehaviour) {
    auto doc = nlohmann::json::parse(R"({
        "seed": 7,
        "mobileAds": {"testDeviceId": "0123456789ABCDEF0123456789ABCDEF", "initFails": true, "initLatency": 0.1,
                      "interstitial": {"fillRate": 0.25, "loadLatency": 2, "failure": "load", "errorCode": 2,
                                       "errorMessage": "Network error."},
                      "adDuration": 4, "closeButtonDelay": 1, "rewardAmount": 25, "rewardType": "gems"},
        "ludraAds": {"initErrorName": "INVALID_ARGUMENT",
                     "placements": {"default": {"loadLatency": 3},
                                    "Rewarded_Android": {"rewarded": true, "failure": "show", "errorName": "NO_CONNECTION"},
                                    "Interstitial_Android": {}}}
    })");
    AdsSdkSettings s;
    std::string error;
    ASSERT_TRUE(AdsSdkSettings::FromJson(doc, s, error)) << error;
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.mobileAds.testDeviceId, "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_TRUE(s.mobileAds.initFails);
    EXPECT_EQ(s.mobileAds.interstitial.fillRate, 0.25);
    EXPECT_EQ(s.mobileAds.interstitial.failure, EAdFailure::Load);
    EXPECT_EQ(s.mobileAds.interstitial.errorCode, 2);
    EXPECT_EQ(s.mobileAds.rewarded.fillRate, 1.0) << "untouched formats keep their defaults";
    EXPECT_EQ(s.mobileAds.fullScreen.duration, 4.0);
    EXPECT_EQ(s.mobileAds.rewardType, "gems");
    // Three keys are listed but two placements result: "default" is a template for the others and
    // not a placement itself.
    ASSERT_EQ(s.ludraAds.placements.size(), 2u) << "a placements list replaces the default placements";
    const AdUnitBehaviour& rewarded = s.ludraAds.placements.at("Rewarded_Android");
    // Rewarded_Android gives no loadLatency of its own, so the 3 comes from the default entry.
    EXPECT_EQ(rewarded.loadLatency, 3.0) << "placements start from the default entry";
    EXPECT_TRUE(rewarded.rewarded);
    EXPECT_EQ(rewarded.failure, EAdFailure::Show);
    EXPECT_EQ(rewarded.errorName, "NO_CONNECTION");
}

// Each document holds one bad value: a device id in lowercase or too short, a number out of range,
// an unknown word, or the wrong JSON type.
TEST(AdsSdkSettings, RejectsBadValuesNamingTheKey) {
    struct Case {
        const char* json;
        // Full dotted path of the offending key, as the error must spell it.
        const char* key;
    } cases[] = {
        {R"({"mobileAds": {"testDeviceId": "0123456789abcdef0123456789abcdef"}})", "mobileAds.testDeviceId"},
        {R"({"mobileAds": {"testDeviceId": "0123"}})", "mobileAds.testDeviceId"},
        {R"({"mobileAds": {"banner": {"fillRate": 1.5}}})", "mobileAds.banner.fillRate"},
        {R"({"mobileAds": {"rewarded": {"loadLatency": -1}}})", "mobileAds.rewarded.loadLatency"},
        {R"({"mobileAds": {"interstitial": {"failure": "sometimes"}}})", "mobileAds.interstitial.failure"},
        {R"({"ludraAds": {"initFails": "yes"}})", "ludraAds.initFails"},
        {R"({"ludraAds": {"placements": {"Rewarded_iOS": 3}}})", "ludraAds.placements.Rewarded_iOS"},
        {R"({"mobileAds": []})", "mobileAds"},
    };
    for (const Case& c : cases) {
        // Fresh settings and error for each case, so nothing carries over from the one before.
        AdsSdkSettings s;
        std::string error;
        EXPECT_FALSE(AdsSdkSettings::FromJson(nlohmann::json::parse(c.json), s, error)) << c.json;
        // rfind with position 0 can match only at the start, so the error must begin with the key
        // and not just contain it.
        EXPECT_EQ(error.rfind(c.key, 0), 0u) << error;
    }
}

TEST(AdsSdkSettings, ShippedAssetIsValid) {
    std::ifstream in(std::string(FENLOW_SOURCE_DIR) + "/content/resources/AdsConfig.json");
    ASSERT_TRUE(in) << "content/resources/AdsConfig.json";
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into a test failure.
    auto doc = nlohmann::json::parse(text.str(), nullptr, false);
    ASSERT_FALSE(doc.is_discarded());
    AdsSdkSettings s;
    std::string error;
    EXPECT_TRUE(AdsSdkSettings::FromJson(doc, s, error)) << error;
    // Looked up by exact name, so renaming one of these four placements in the configuration fails
    // here.
    for (const char* id : {"Interstitial_Android", "Interstitial_iOS", "Rewarded_Android", "Rewarded_iOS"})
        EXPECT_TRUE(s.ludraAds.placements.count(id)) << id;
}

} // namespace
} // namespace fen
