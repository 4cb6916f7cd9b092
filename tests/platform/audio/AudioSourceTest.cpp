/*
 * Runs AudioSource components inside an engine whose audio is mixed by the frames it steps, so
 * timing can be checked closely: a step is 1/60 s. A source holds a clip and an output group and
 * starts voices on the mixer; the listener and the group shape the gains, and the device's last
 * peak shows what the latest step mixed. The mixer asset and the listener volume are reached
 * through static calls, so the fixture resets both to keep one test from changing the next.
 */
#include "AudioTestUtil.h"

#include "platform/audio/Audio.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Console.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "support/SceneFixture.h"

#include <gtest/gtest.h>

namespace fen {
namespace {

struct AudioScene : test::SceneFixture {
    // Types are registered before a scene can name them, and the frame-driven system is added
    // before the first source, which would otherwise install one with the default options.
    AudioScene() {
        RegisterAudioTypes();
        Resources::ClearCache(); // a fresh mixer asset: parameters set by one test stay out of the next
        audio = engine->AddSystem<AudioSystem>(AudioDeviceOptions{.frameDriven = true});
    }
    ~AudioScene() override { AudioListener::volume(1.0f); }

    // playOnAwake is turned off so that a test decides when sound starts.
    AudioSource* Source(const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
        GameObject* go = Create(name);
        go->transform().position(position);
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        return source;
    }
    void Gains(const AudioSource& s, float& left, float& right) {
        audio->mixer().EmitterGains(s.emitter(), left, right);
    }

    AudioSystem* audio = nullptr;
};

TEST_F(AudioScene, SceneSourcePlaysItsClipAtCreationThroughTheMixerGroup) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Marsh", "components": [
        {"type": "AudioSource", "clip": "duck_quack", "outputAudioMixerGroup": "SFX", "volume": 0.5}]}]})"));
    auto* source = Find("Marsh")->GetComponent<AudioSource>();
    ASSERT_TRUE(source && source->clip);
    EXPECT_EQ(source->clip->name(), "duck_quack");
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(source->outputAudioMixerGroup);
    // The very group of the shared mixer, so the SetFloat calls below reach this source.
    EXPECT_EQ(source->outputAudioMixerGroup.get(), Audio::Group("SFX").get());

    float left = 0.0f;
    float right = 0.0f;
    Gains(*source, left, right);
    EXPECT_NEAR(left, 0.5f, 1e-5f);
    // -6.0206 dB halves the 0.5 from the source's volume to 0.25, without a step in between.
    Audio::Mixer()->SetFloat("SFXVolume", -6.0206f);
    Gains(*source, left, right);
    EXPECT_NEAR(left, 0.25f, 1e-4f);
    EXPECT_NEAR(right, 0.25f, 1e-4f);
    Audio::Mixer()->SetFloat("MasterVolume", -80.0f);
    Gains(*source, left, right);
    EXPECT_EQ(left, 0.0f);

    // A voice at zero gain still runs to its end. A clip of 0.51 s gives 30 frames: after 28 it
    // plays on, after 31, or 0.517 s, it is over.
    const float length = source->clip->length();
    Step(static_cast<int>(length * 60.0f) - 2);
    EXPECT_TRUE(source->isPlaying());
    Step(3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioScene, OneShotsOverlapAndLeaveTheClipPlaying) {
    auto* source = Source("Gun");
    source->SetClip(test::ConstantClip("hum", 0.1f, 1.0f, 48000));
    source->loop = true;
    source->Play();
    // 0.25 s is 15 steps. The first shot runs over steps 1 to 15, the second over 7 to 21, so the
    // checks after 16 and 22 steps find 2 voices and then 1, the looping hum.
    const auto shot = test::ConstantClip("shot", 0.2f, 0.25f, 48000);
    source->PlayOneShot(shot);
    Step(6); // 0.1 s
    source->PlayOneShot(shot, 0.5f);
    EXPECT_EQ(source->activeVoices(), 3);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(audio->device().lastPeak(), 0.1f + 0.2f, 1e-4f); // before the second shot

    Step(1);
    EXPECT_NEAR(audio->device().lastPeak(), 0.1f + 0.2f + 0.1f, 1e-4f);
    Step(9); // the first shot is over
    EXPECT_EQ(source->activeVoices(), 2);
    Step(6);
    EXPECT_EQ(source->activeVoices(), 1);
    EXPECT_TRUE(source->isPlaying());

    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->activeVoices(), 0);
}

TEST_F(AudioScene, PitchTwoHalvesThePlayingTime) {
    auto* source = Source("Duck");
    source->SetClip(test::ConstantClip("call", 0.3f, 1.0f, 48000));
    source->pitch = 2.0f;
    source->Play();
    // time() counts in seconds of the clip: 0.45 s at pitch 2 is 0.9. Four more steps make 31, or
    // 1.03 s of a 1 s clip.
    Step(27); // 0.45 s
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.9f, 1e-3f);
    Step(4);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioScene, PositionalSourcesPanAroundTheListener) {
    GameObject* ears = Create("Camera");
    ears->AddComponent<AudioListener>();
    auto* left = Source("Left", {-2, 0, 0});
    auto* right = Source("Right", {2, 0, 0});
    for (AudioSource* s : {left, right}) {
        // Fully positional. At 2 m the level is 1/2, and a source straight to the side is heard in
        // the near ear alone.
        s->spatialBlend = 1.0f;
        s->PlayOneShot(test::ConstantClip("dc", 0.5f, 1.0f));
    }
    Step();
    float l = 0.0f;
    float r = 0.0f;
    Gains(*left, l, r);
    EXPECT_NEAR(l, 0.5f, 1e-5f);
    EXPECT_NEAR(r, 0.0f, 1e-5f);
    Gains(*right, l, r);
    EXPECT_NEAR(l, 0.0f, 1e-5f);
    EXPECT_NEAR(r, 0.5f, 1e-5f);

    // The listener turns around and walks off to (0, 0, 4): the right source is now ahead on
    // its left, at sqrt(20) metres. The pose is taken at the next frame.
    ears->transform().rotation(glm::quat(glm::radians(glm::vec3(0, 180, 0))));
    ears->transform().position({0, 0, 4});
    Step();
    Gains(*right, l, r);
    // The near ear gets the full 1/distance, about 0.224. The far ear follows a quarter cosine of
    // the sideways share 2/4.47: cos(0.702) / 4.47 is about 0.171.
    const float distance = std::sqrt(20.0f);
    EXPECT_NEAR(l, 1.0f / distance, 1e-4f);
    EXPECT_NEAR(r, std::cos(0.5f * 3.14159265f * (2.0f / distance)) / distance, 1e-4f);
}

// A source on a deactivated object stops what it plays, yet can start a sound afterwards:
// a duck killed and deactivated still plays its hit sound.
TEST_F(AudioScene, InactiveObjectsStopButMayStartSounds) {
    auto* source = Source("Duck", {1, 2, 3});
    source->SetClip(test::ConstantClip("wings", 0.2f, 1.0f));
    source->loop = true;
    source->Play();
    Step();
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->activeVoices(), 0);

    source->PlayOneShot(test::ConstantClip("hit", 0.4f, 0.1f));
    EXPECT_EQ(source->activeVoices(), 1);
    Step();
    EXPECT_NEAR(audio->device().lastPeak(), 0.4f, 1e-4f);

    // At most two of the hit's 6 steps have passed by the count below, so zero voices means that
    // the destroy cut it off.
    engine->Destroy(&source->gameObject());
    Step();
    EXPECT_EQ(audio->mixer().ActiveVoices(), 0);
}

TEST_F(AudioScene, ClipAtAPointPlaysOutWithoutAnObject) {
    AudioSource::PlayClipAtPoint(test::ConstantClip("boom", 0.5f, 0.1f), {0, 0, 2});
    Step();
    EXPECT_EQ(audio->mixer().ActiveVoices(), 1);
    EXPECT_NEAR(audio->device().lastPeak(), 0.25f, 1e-4f); // twice the min distance: half level
    // Seven steps in all, one more than the 0.1 s clip needs.
    Step(6);
    EXPECT_EQ(audio->mixer().ActiveVoices(), 0);
    AudioSource::PlayClipAtPoint(nullptr, {0, 0, 0});
    EXPECT_EQ(audio->mixer().ActiveVoices(), 0);
}

TEST_F(AudioScene, ListenerVolumeIsGlobalAndPausingHoldsTheClip) {
    auto* source = Source("Music");
    source->SetClip(test::ConstantClip("tune", 0.5f, 2.0f));
    source->Play();
    AudioListener::volume(0.0f);
    Step();
    EXPECT_EQ(audio->device().lastPeak(), 0.0f);
    AudioListener::volume(1.0f);
    Step();
    EXPECT_NEAR(audio->device().lastPeak(), 0.5f, 1e-4f);

    source->Pause();
    // Taken after Pause, so ten steps must not move it. A paused source does not count as playing.
    const float at = source->time();
    Step(10);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), at);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioScene, MissingClipAndGroupAreReportedOnceAndPlayNothing) {
    // A missing clip is replaced by a placeholder, while a missing group leaves the pointer empty.
    // Both sources name the same ones, yet each name is logged once.
    ASSERT_TRUE(LoadScene(R"({"objects": [
        {"name": "A", "components": [{"type": "AudioSource", "clip": "no_such_clip", "outputAudioMixerGroup": "Drums"}]},
        {"name": "B", "components": [{"type": "AudioSource", "clip": "no_such_clip", "outputAudioMixerGroup": "Drums"}]}]})"));
    auto* a = Find("A")->GetComponent<AudioSource>();
    ASSERT_TRUE(a->clip);
    EXPECT_TRUE(a->clip->isPlaceholder());
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(a->outputAudioMixerGroup);
    EXPECT_EQ(log.Count(ELogLevel::Error, "no_such_clip"), 1);
    EXPECT_EQ(log.Count(ELogLevel::Error, "group 'Drums'"), 1);
    a->PlayOneShot(a->clip);
    EXPECT_EQ(a->activeVoices(), 0);
}

TEST_F(AudioScene, ConsoleSetsMixerParametersAndListenerVolume) {
    EXPECT_TRUE(Console::Run("audio set MusicVolume -10").ok);
    float v = 0.0f;
    ASSERT_TRUE(Audio::Mixer()->GetFloat("MusicVolume", v));
    EXPECT_EQ(v, -10.0f);
    EXPECT_TRUE(Console::Run("audio volume 0.25").ok);
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    // An unknown parameter and a value that is no number make the command fail.
    EXPECT_FALSE(Console::Run("audio set LoudnessVolume 3").ok);
    EXPECT_FALSE(Console::Run("audio volume loud").ok);
}

// Copies refer to clips by name, so a clip made in code and added by name survives them.
TEST_F(AudioScene, CopiesKeepClipsMadeInCode) {
    const auto made = test::ConstantClip("made_in_code_tone", 0.2f, 0.5f);
    // Needed before the copy is made: the copy looks the clip up by this name and would otherwise
    // get a placeholder and log an error.
    Audio::AddClip(made);
    auto* source = Source("Bell");
    source->SetClip(made);
    source->SetOutput(Audio::Group("Music"));
    GameObject* copy = engine->Instantiate(source->gameObject());
    auto* copied = copy->GetComponent<AudioSource>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->clip.get(), made.get());
    EXPECT_EQ(copied->outputAudioMixerGroup.get(), Audio::Group("Music").get());
    // The setting travels with the copy, which would otherwise start the clip on its own.
    EXPECT_FALSE(copied->playOnAwake);
    EXPECT_EQ(log.Count(ELogLevel::Error), 0);
}

using PlainScene = test::SceneFixture;

// An engine set up without audio gets its audio system from the first source.
TEST_F(PlainScene, FirstSourceInstallsTheAudioSystem) {
    RegisterAudioTypes();
    // Used when the first source makes the system, so they have to be set before it.
    AudioSystem::SetDefaultOptions({.frameDriven = true});
    EXPECT_EQ(engine->GetSystem<AudioSystem>(), nullptr);
    auto* source = Create("Radio")->AddComponent<AudioSource>();
    auto* system = engine->GetSystem<AudioSystem>();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->device().backend(), EAudioBackend::Frame);
    source->PlayOneShot(test::ConstantClip("dc", 0.5f, 1.0f, system->device().sampleRate()));
    // 30 steps mix 0.5 s of the 1 s clip, so its voice is still there for the report.
    Step(30);
    const auto report = Report::Build(*engine);
    ASSERT_TRUE(report.contains("audio"));
    EXPECT_EQ(report["audio"]["backend"], "frame");
    EXPECT_EQ(report["audio"]["voices"], 1);
    EXPECT_NEAR(report["audio"]["mixedSeconds"].get<double>(), 0.5, 0.001);
}

} // namespace
} // namespace fen
