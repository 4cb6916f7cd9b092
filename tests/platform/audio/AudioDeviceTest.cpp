/*
 * Drives AudioDevice over a SoftwareMixer in three ways: Pump with a stretch of time, a device
 * thread that pulls, and the callback called by hand. Open picks the backend and hands the mixer
 * its sample rate, so clips that should match the rate are made after it. SDL_AUDIODRIVER belongs
 * to the whole process, so each test that opens by driver sets it first.
 */
#include "AudioTestUtil.h"

#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <string>

namespace fen {
namespace {

TEST(AudioDevice, FrameDrivenDeviceMixesTheTimeItIsGiven) {
    SoftwareMixer mixer;
    AudioDevice device(mixer);
    ASSERT_EQ(device.Open({.sampleRate = 22050, .frameDriven = true}), EAudioBackend::Frame);
    EXPECT_EQ(mixer.sampleRate(), 22050);
    const VoiceId v = mixer.Play(mixer.CreateEmitter(), test::ConstantClip("dc", 0.5f, 0.1f, 22050));
    // 0.05 s is 1102.5 frames, so half a frame is left over; each 1/60 s below adds 367.5.
    // Together that is 2205, where dropping the fractions would give 2203.
    device.Pump(0.05);
    EXPECT_TRUE(mixer.IsActive(v));
    EXPECT_NEAR(mixer.Time(v), 0.05f, 1.0f / 22050);
    EXPECT_NEAR(device.lastPeak(), 0.5f, 1e-4f);
    for (int i = 0; i < 3; ++i)
        device.Pump(1.0 / 60.0);           // fractions of a frame carry over
    EXPECT_EQ(device.mixedFrames(), 2205); // exactly 0.1 s
    EXPECT_FALSE(mixer.IsActive(v));
}

TEST(AudioDevice, DummyDriverOpensAndIsPumpedByFrames) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoftwareMixer mixer;
    AudioDevice device(mixer);
    EXPECT_EQ(device.Open(), EAudioBackend::Frame);
    EXPECT_EQ(device.driver(), "dummy");
    EXPECT_GT(mixer.sampleRate(), 0);
    const VoiceId v = mixer.Play(mixer.CreateEmitter(), test::ConstantClip("dc", 0.5f, 1.0f, mixer.sampleRate()));
    device.Pump(0.25);
    EXPECT_NEAR(mixer.Time(v), 0.25f, 0.001f);
    device.Close();
    EXPECT_EQ(device.backend(), EAudioBackend::None);
}

TEST(AudioDevice, UnusableDriverFallsBackToTheNullDeviceWithOneWarning) {
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    LogCapture cap;
    SoftwareMixer mixer;
    AudioDevice device(mixer);
    // The bad name is needed only while Open runs; the next line puts dummy back for whatever runs
    // later in the process.
    EXPECT_EQ(device.Open(), EAudioBackend::Frame);
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(cap.Count(ELogLevel::Warning, "No sound device"), 1);
    const VoiceId v = mixer.Play(mixer.CreateEmitter(), test::ConstantClip("dc", 0.5f, 1.0f, mixer.sampleRate()));
    device.Pump(0.5);
    EXPECT_NEAR(mixer.Time(v), 0.5f, 0.001f);
}

// The device thread and the main thread share the mixer under its lock.
TEST(AudioDevice, DeviceThreadPullsWhileTheMainThreadPlays) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    SoftwareMixer mixer;
    AudioDevice device(mixer);
    ASSERT_EQ(device.Open({.dummyCallback = true}), EAudioBackend::Sdl);
    const EmitterId e = mixer.CreateEmitter();
    // 10 ms clips keep ending on the device thread while new ones start here, so both sides keep
    // changing the voices.
    const auto clip = test::ConstantClip("dc", 0.1f, 0.01f, mixer.sampleRate());
    // Keeps a stalled device thread from hanging the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (device.mixedFrames() < 4096 && std::chrono::steady_clock::now() < deadline) {
        mixer.Play(e, clip);
        mixer.Collect();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    device.Close();
    EXPECT_GE(device.mixedFrames(), 4096);
    mixer.Collect();
}

TEST(AudioDevice, CallbackFillsTheStreamFromTheMixer) {
    SoftwareMixer mixer;
    AudioDevice device(mixer);
    mixer.Play(mixer.CreateEmitter(), test::ConstantClip("dc", 0.25f, 1.0f));
    // 9.0 marks samples the callback leaves alone. Its length is in bytes: 512 floats are 2048
    // bytes, or 256 stereo frames.
    std::vector<float> stream(256 * 2, 9.0f);
    AudioDevice::Callback(&device, reinterpret_cast<unsigned char*>(stream.data()),
                          static_cast<int>(stream.size() * sizeof(float)));
    for (float s : stream)
        ASSERT_FLOAT_EQ(s, 0.25f);
    EXPECT_EQ(device.mixedFrames(), 256);
}

} // namespace
} // namespace fen
