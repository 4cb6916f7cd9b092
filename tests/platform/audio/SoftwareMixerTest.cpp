/*
 * Drives a SoftwareMixer by hand and checks the samples it writes. Most tests play clips of one
 * constant value, so a mixed sample divided by that value is the gain applied. Playback moves on
 * only as frames are mixed, so block lengths serve as the clock: 480 frames are 10 ms at 48000 Hz.
 * The fixture gives each of its tests a new mixer, asset and emitter, while the last two tests
 * build mixers of their own.
 */
#include "AudioTestUtil.h"

#include "platform/audio/AudioMixer.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace fen {
namespace {

using test::ConstantClip;
using test::MixFrames;

struct MixerFixture : ::testing::Test {
    SoftwareMixer mixer{test::kRate};
    AudioMixerPtr asset = AudioMixer::CreateDefault("MainMixer");
    EmitterId source = mixer.CreateEmitter();

    // Replaces the emitter's whole parameter set, so whatever is not set here goes back to its
    // EmitterParams default. A null name leaves the group null, and then the asset's levels do not
    // apply.
    void Route(const char* group, float volume = 1.0f) {
        EmitterParams p;
        p.volume = volume;
        p.group = group ? asset->FindGroup(group) : nullptr;
        mixer.SetEmitter(source, p);
    }
};

struct DbCase {
    const char* parameter;
    float db;
    const char* group;
    // Gain of the group chain alone; the test multiplies in the clip value 0.5 and the source
    // volume 0.8.
    float expectedGain;
};

TEST_F(MixerFixture, ExposedDecibelParametersScaleTheRoutedSource) {
    // Gain is 10^(dB/20), so -6.0206 gives 0.5 and -20 gives 0.1. At -80 the formula gives 0.0001,
    // which after 0.5 * 0.8 is 0.00004 and within the tolerance around zero.
    const DbCase cases[] = {
        {"SFXVolume", 0.0f, "SFX", 1.0f},          {"SFXVolume", -6.0206f, "SFX", 0.5f},
        {"SFXVolume", -20.0f, "SFX", 0.1f},        {"SFXVolume", -80.0f, "SFX", 0.0f},
        {"MasterVolume", -6.0206f, "Voice", 0.5f}, // the parent scales its children
        {"MusicVolume", -20.0f, "SFX", 1.0f},      // a sibling leaves it alone
        {"MasterVolume", -80.0f, nullptr, 1.0f},   // no group: straight to the listener
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameter) + " " + std::to_string(c.db) + " on " + (c.group ? c.group : "none"));
        // A new asset drops the level set by the case before; otherwise SFX at -80 would still
        // mute the later MusicVolume case. Route has to follow, because it looks the group up in
        // this asset.
        asset = AudioMixer::CreateDefault("MainMixer");
        ASSERT_TRUE(asset->SetFloat(c.parameter, c.db));
        Route(c.group, 0.8f);
        const VoiceId v = mixer.Play(source, ConstantClip("dc", 0.5f, 0.1f));
        const auto block = MixFrames(mixer, 256);
        EXPECT_NEAR(block.Left(100), 0.5f * 0.8f * c.expectedGain, 1e-4f);
        EXPECT_NEAR(block.Right(100), 0.5f * 0.8f * c.expectedGain, 1e-4f);
        // The clip lasts 4800 frames and only 256 were mixed, so without this it would add to the
        // next case's sum.
        mixer.Stop(v);
    }
}

TEST_F(MixerFixture, MasterAndGroupLevelsMultiplyAndChangeWhilePlaying) {
    Route("SFX");
    mixer.Play(source, ConstantClip("dc", 0.5f, 1.0f));
    // Settles the gain at 1 before the levels change, so the next block has something to glide
    // from.
    EXPECT_NEAR(MixFrames(mixer, 256).Left(255), 0.5f, 1e-4f);
    asset->SetFloat("MasterVolume", -6.0206f);
    asset->SetFloat("SFXVolume", -6.0206f);
    // Both levels halve the signal: 0.5 * 0.5 * 0.5 = 0.125.
    const auto glide = MixFrames(mixer, 256);
    EXPECT_NEAR(glide.Left(255), 0.125f, 1e-4f); // reached by the end of the block
    EXPECT_GT(glide.Left(0), 0.125f);            // gliding, not jumping
    // The glide is over after one block, so the next one is at the target from its first frame.
    EXPECT_NEAR(MixFrames(mixer, 256).Left(0), 0.125f, 1e-4f);
}

TEST_F(MixerFixture, ListenerVolumeSilencesEverything) {
    Route(nullptr);
    mixer.Play(source, ConstantClip("dc", 0.5f, 1.0f));
    // Set before the first block, so there is no earlier gain to glide from and the peak is
    // exactly zero.
    mixer.SetListenerVolume(0.0f);
    EXPECT_EQ(MixFrames(mixer, 256).Peak(), 0.0f);
    mixer.SetListenerVolume(1.0f);
    // Thrown away: the gain rises from 0 to 1 across this block.
    MixFrames(mixer, 256);
    EXPECT_NEAR(MixFrames(mixer, 256).Left(10), 0.5f, 1e-4f);
}

TEST_F(MixerFixture, OneShotsOverlapWithoutCuttingTheSourcesClip) {
    Route(nullptr);
    const VoiceId music = mixer.Play(source, ConstantClip("loop", 0.1f, 0.05f), true);
    const VoiceId first = mixer.Play(source, ConstantClip("shot", 0.2f, 0.01f), false);
    MixFrames(mixer, 240); // 5 ms into the first shot
    // Starts 240 frames after the first shot. The last argument scales this voice alone, from 0.2
    // to 0.1.
    const VoiceId second = mixer.Play(source, ConstantClip("shot", 0.2f, 0.01f), false, 0.5f);
    const auto overlap = MixFrames(mixer, 100);
    EXPECT_NEAR(overlap.Left(50), 0.1f + 0.2f + 0.1f, 1e-4f);
    EXPECT_EQ(mixer.ActiveVoices(source), 3);

    // 640 frames are mixed by now. The first shot ended at 480, and the second, begun at 240, runs
    // to 720.
    MixFrames(mixer, 300); // the first shot has ended, the second runs on
    EXPECT_FALSE(mixer.IsActive(first));
    EXPECT_TRUE(mixer.IsActive(second));
    EXPECT_NEAR(MixFrames(mixer, 10).Left(5), 0.1f + 0.1f, 1e-4f);
    MixFrames(mixer, 480);
    EXPECT_FALSE(mixer.IsActive(second));
    EXPECT_TRUE(mixer.IsActive(music));

    mixer.StopAll(source);
    EXPECT_FALSE(mixer.IsActive(music));
    EXPECT_EQ(MixFrames(mixer, 64).Peak(), 0.0f);
}

TEST_F(MixerFixture, PitchScalesPlayingTime) {
    struct Case {
        float pitch;
        int expectedFrames;
    };
    // Expected frames are the clip's 4800 divided by the pitch, so 0.5 gives 9600.
    const Case cases[] = {{1.0f, 4800}, {2.0f, 2400}, {0.5f, 9600}, {3.0f, 1600}, {5.0f, 1600}}; // clamped to 3
    for (const auto& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch));
        EmitterParams p;
        p.pitch = c.pitch;
        mixer.SetEmitter(source, p);
        const VoiceId v = mixer.Play(source, ConstantClip("tenth", 0.5f, 0.1f));
        // The count grows 16 frames at a time, so it can pass the true end by part of a block.
        EXPECT_NEAR(test::FramesUntilDone(mixer, v, 16), c.expectedFrames, 16);
    }
}

TEST_F(MixerFixture, PitchResamplesAndZeroHoldsTheSoundStill) {
    // A ramp clip read at pitch 2 skips every other sample.
    std::vector<float> ramp(1000);
    for (int i = 0; i < 1000; ++i)
        ramp[i] = i / 1000.0f;
    EmitterParams p;
    p.pitch = 2.0f;
    mixer.SetEmitter(source, p);
    const VoiceId v = mixer.Play(source, AudioClip::FromSamples("ramp", ramp, 1, test::kRate));
    const auto block = MixFrames(mixer, 100);
    EXPECT_NEAR(block.Left(10), 20 / 1000.0f, 1e-5f);
    // Time counts clip seconds, not output seconds: 100 frames at pitch 2 use up 200 samples.
    EXPECT_NEAR(mixer.Time(v), 200.0f / test::kRate, 1e-6f);

    p.pitch = 0.0f;
    mixer.SetEmitter(source, p);
    // At the old pitch 500 frames would need 1000 samples, and only 800 are left, so a voice still
    // active shows that the position stood still.
    MixFrames(mixer, 500);
    EXPECT_TRUE(mixer.IsActive(v));
    EXPECT_NEAR(mixer.Time(v), 200.0f / test::kRate, 1e-6f);
}

TEST_F(MixerFixture, ClipsAtAnotherRateKeepTheirLength) {
    // 0.1 s at 22050 Hz is 2205 samples, which must stretch over 4800 output frames.
    const VoiceId v = mixer.Play(source, ConstantClip("low", 0.5f, 0.1f, 22050));
    EXPECT_NEAR(test::FramesUntilDone(mixer, v, 16), 4800, 16);
}

TEST_F(MixerFixture, LoopRunsOnUntilTurnedOff) {
    std::vector<float> ramp(480);
    for (int i = 0; i < 480; ++i)
        ramp[i] = i / 480.0f;
    const VoiceId v = mixer.Play(source, AudioClip::FromSamples("ramp", ramp, 1, test::kRate), true);
    const auto block = MixFrames(mixer, 480 * 3 + 10);
    EXPECT_TRUE(mixer.IsActive(v));
    EXPECT_NEAR(block.Left(480 * 2 + 5), 5 / 480.0f, 1e-5f); // wrapped back to the start
    // Time is the position within the current pass: 1450 frames less three passes of 480 leave 10.
    EXPECT_NEAR(mixer.Time(v), 10.0f / test::kRate, 1e-6f);

    // Turning the loop off lets the current pass play out, which takes the remaining 470 frames.
    mixer.SetLoop(v, false);
    EXPECT_NEAR(test::FramesUntilDone(mixer, v, 10), 470, 10);
}

TEST_F(MixerFixture, PauseKeepsThePositionAndStopMakesTheIdStale) {
    const VoiceId v = mixer.Play(source, ConstantClip("dc", 0.5f, 0.1f));
    MixFrames(mixer, 480);
    mixer.SetPaused(v, true);
    EXPECT_EQ(MixFrames(mixer, 480).Peak(), 0.0f);
    EXPECT_TRUE(mixer.IsPaused(v));
    // Still the 480 frames mixed before the pause; the silent block used up none of the clip.
    EXPECT_NEAR(mixer.Time(v), 0.01f, 1e-6f);
    mixer.SetPaused(v, false);
    EXPECT_GT(MixFrames(mixer, 10).Peak(), 0.0f);

    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsActive(v));
    const VoiceId reused = mixer.Play(source, ConstantClip("dc", 0.5f, 0.1f));
    // Both ids share a slot index, so the rest of the id has to tell the old voice from the new
    // one.
    EXPECT_EQ(reused.index, v.index);
    mixer.Stop(v); // stale: must not stop the new voice in the same slot
    EXPECT_TRUE(mixer.IsActive(reused));
}

TEST_F(MixerFixture, EmptyClipsAndReleasedEmittersPlayNothing) {
    // A refused Play returns an id that tests false.
    EXPECT_FALSE(mixer.Play(source, nullptr));
    EXPECT_FALSE(mixer.Play(source, AudioClip::Placeholder("missing")));
    const VoiceId v = mixer.Play(source, ConstantClip("dc", 0.5f, 1.0f));
    // Releasing an emitter ends its playing voices at once, and later calls to Play with its id
    // are refused.
    mixer.ReleaseEmitter(source);
    EXPECT_FALSE(mixer.IsActive(v));
    EXPECT_FALSE(mixer.Play(source, ConstantClip("dc", 0.5f, 1.0f)));
    EXPECT_EQ(MixFrames(mixer, 64).Peak(), 0.0f);
}

TEST_F(MixerFixture, AutoReleaseEmitterGoesOnceItsSoundEnds) {
    // The true asks for automatic release. Collect then removes the emitter only after it has
    // played something and that sound has ended.
    const EmitterId point = mixer.CreateEmitter(true);
    mixer.Collect();
    EXPECT_TRUE(mixer.IsAlive(point)); // nothing played yet
    mixer.Play(point, ConstantClip("dc", 0.5f, 0.01f));
    MixFrames(mixer, 100);
    mixer.Collect();
    EXPECT_TRUE(mixer.IsAlive(point));
    // 580 frames in all, past the clip's 480.
    MixFrames(mixer, 480);
    mixer.Collect();
    EXPECT_FALSE(mixer.IsAlive(point));
}

TEST(SoftwareMixer, BusyVoicesDropTheNewSoundAndReportOnce) {
    LogCapture cap;
    // Room for two voices, so the third and fourth Play are refused and share one warning.
    SoftwareMixer mixer(test::kRate, 2);
    const EmitterId e = mixer.CreateEmitter();
    EXPECT_TRUE(mixer.Play(e, ConstantClip("a", 0.1f, 1.0f)));
    EXPECT_TRUE(mixer.Play(e, ConstantClip("b", 0.1f, 1.0f)));
    EXPECT_FALSE(mixer.Play(e, ConstantClip("c", 0.1f, 1.0f)));
    EXPECT_FALSE(mixer.Play(e, ConstantClip("d", 0.1f, 1.0f)));
    EXPECT_EQ(cap.Count(ELogLevel::Warning, "voices are busy"), 1);
}

TEST(SoftwareMixer, SumIsClippedToFullScale) {
    SoftwareMixer mixer(test::kRate);
    const EmitterId e = mixer.CreateEmitter();
    for (int i = 0; i < 3; ++i)
        mixer.Play(e, ConstantClip("loud", 0.6f, 0.1f));
    // Three voices of 0.6 add up to 1.8, which is cut to 1.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 16).Left(3), 1.0f);
}

} // namespace
} // namespace fen
