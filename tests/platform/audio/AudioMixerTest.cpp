/*
 * Checks the decibel conversion and the mixer asset: groups in a tree, each with its own volume in
 * dB, and exposed names that give access to those volumes. A group's gain also takes in the groups
 * above it, so a change to the top group is heard in the ones below. FromText returns either a
 * mixer or an error text, and ok() has to be checked before the mixer is used.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/Decibels.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

TEST(Decibels, ConvertToLinearGain) {
    struct Case {
        float db;
        float gain;
    };
    // Gain is 10^(dB/20): -20 gives 0.1, and 40 would give 100 but is held at 10.
    const Case cases[] = {{0.0f, 1.0f},   {-6.0206f, 0.5f}, {-20.0f, 0.1f},  {-40.0f, 0.01f},
                          {-80.0f, 0.0f}, {-200.0f, 0.0f},  {6.0206f, 2.0f}, {40.0f, 10.0f}}; // +20 dB at most
    for (const auto& c : cases)
        EXPECT_NEAR(DbToLinear(c.db), c.gain, 1e-4f) << c.db;
    EXPECT_NEAR(LinearToDb(0.5f), -6.0206f, 1e-3f);
    // Zero has no logarithm, so the silence floor comes back instead.
    EXPECT_EQ(LinearToDb(0.0f), kSilenceDb);
}

TEST(AudioMixer, LoadsGroupsAndExposedParametersFromJson) {
    const auto load = AudioMixer::FromText("MainMixer", R"({
        "groups": [{"name": "Master"}, {"name": "Music", "parent": "Master", "volume": -6.0206},
                   {"name": "SFX"}, {"name": "Guns", "parent": "SFX"}],
        "exposed": {"MusicVolume": "Music", "GunsVolume": "Guns"}})");
    ASSERT_TRUE(load.ok()) << load.error;
    const auto& mixer = *load.mixer;
    EXPECT_EQ(mixer.name(), "MainMixer");
    ASSERT_EQ(mixer.groups().size(), 4u);
    EXPECT_EQ(mixer.master()->name(), "Master");
    EXPECT_EQ(mixer.FindGroup("SFX")->parent(), mixer.master().get()); // no parent given: under the top group
    EXPECT_EQ(mixer.FindGroup("Guns")->parent(), mixer.FindGroup("SFX").get());
    EXPECT_NEAR(mixer.FindGroup("Music")->gain(), 0.5f, 1e-4f);

    float value = 1.0f;
    EXPECT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_NEAR(value, -6.0206f, 1e-4f);
    // Names come back in alphabetical order, although the text lists MusicVolume first.
    EXPECT_EQ(mixer.exposedParameters(), (std::vector<std::string>{"GunsVolume", "MusicVolume"}));
}

TEST(AudioMixer, ParametersAreWrittenVerbatimAndClearedBackToTheAsset) {
    auto mixer = AudioMixer::CreateDefault("MainMixer");
    for (const char* p : {"MasterVolume", "MusicVolume", "SFXVolume", "VoiceVolume"}) {
        float v = 1.0f;
        EXPECT_TRUE(mixer->GetFloat(p, v)) << p;
        EXPECT_EQ(v, 0.0f);
    }
    ASSERT_TRUE(mixer->SetFloat("MusicVolume", -10.0f));
    float v = 0.0f;
    mixer->GetFloat("MusicVolume", v);
    EXPECT_EQ(v, -10.0f);
    ASSERT_TRUE(mixer->SetFloat("MasterVolume", -120.0f)); // stored as given, heard as silence
    mixer->GetFloat("MasterVolume", v);
    EXPECT_EQ(v, -120.0f);
    // SFX itself is still at 0 dB; the silence comes from the Master group above it.
    EXPECT_EQ(mixer->FindGroup("SFX")->gain(), 0.0f);
    ASSERT_TRUE(mixer->ClearFloat("MasterVolume"));
    EXPECT_NEAR(mixer->FindGroup("SFX")->gain(), 1.0f, 1e-6f);
    // Clearing Master leaves the -10 dB set on Music, a gain of about 0.316.
    EXPECT_NEAR(mixer->FindGroup("Music")->gain(), DbToLinear(-10.0f), 1e-6f);
}

TEST(AudioMixer, UnknownParameterIsReportedOnce) {
    LogCapture cap;
    auto mixer = AudioMixer::CreateDefault("MainMixer");
    EXPECT_FALSE(mixer->SetFloat("AmbienceVolume", -3.0f));
    EXPECT_FALSE(mixer->SetFloat("AmbienceVolume", -4.0f));
    // A failed read leaves the output as it was, and the 7 shows it.
    float v = 7.0f;
    EXPECT_FALSE(mixer->GetFloat("AmbienceVolume", v));
    EXPECT_EQ(v, 7.0f);
    EXPECT_EQ(cap.Count(ELogLevel::Warning, "AmbienceVolume"), 1);
}

TEST(AudioMixer, RejectsBrokenAssetsWithTheReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each text breaks one rule. A parent has to be listed before its children; with unique names
    // that also rules out cycles, which would make a walk up the parents endless.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "not a JSON object"},
        {R"({"groups": []})", "non-empty \"groups\""},
        {R"({"groups": [{"volume": 0}]})", "groups[0] needs a \"name\""},
        {R"({"groups": [{"name": "Master"}, {"name": "Master"}]})", "repeats the group 'Master'"},
        {R"({"groups": [{"name": "Master"}, {"name": "SFX", "parent": "Voice"}, {"name": "Voice"}]})",
         "groups[1].parent 'Voice' is not listed before it"},
        {R"({"groups": [{"name": "Master", "volume": "loud"}]})", "groups[0].volume is not a number"},
        {R"({"groups": [{"name": "Master"}], "exposed": {"SFXVolume": "SFX"}})", "unknown group 'SFX'"},
    };
    for (const auto& c : cases) {
        const auto load = AudioMixer::FromText("Broken", c.text);
        EXPECT_FALSE(load.ok()) << c.text;
        // The message has to name the asset as well as the reason.
        EXPECT_NE(load.error.find("audio mixer 'Broken'"), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.error), std::string::npos) << load.error;
    }
}

} // namespace
} // namespace fen
