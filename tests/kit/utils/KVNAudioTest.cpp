/*
 * Plays one-shot sounds and checks the temporary object behind each: where it is placed, what it
 * carries and how many frames it lives. Such objects are children of the level cache holder, so
 * the tests find and count them there by name. Further tests cover the set-up of a source for
 * sound effects, which reads the time scale once, and the random choice of a clip from a list.
 */
#include "kit/utils/KitFixture.h"

#include "kit/utils/KVNAudio.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

#include <set>

namespace Korvane::test {
namespace {

using Utils::KVNAudio;

// Silence of the given length at 1000 samples per second.
fen::AudioClipPtr Clip(const std::string& name, float seconds) {
    // The length decides the sample count: 0.5 s gives 500 samples in one channel, with a fraction
    // of a sample cut off.
    return fen::AudioClip::FromSamples(name, std::vector<float>(static_cast<size_t>(seconds * 1000.0f), 0.0f), 1, 1000);
}

class KVNAudioTest : public KitFixture {
protected:
    // Frames of dt until the one-shot object is gone (it is destroyed at a frame's end).
    int FramesAlive(float dt) {
        int frames = 0;
        // The limit of 1000 frames ends the loop with a failing count if the object is never
        // destroyed.
        while (Find("KVN_LevelCache/KVN_OneShotSound") && frames < 1000) {
            Step(1, dt);
            ++frames;
        }
        return frames;
    }
};

TEST_F(KVNAudioTest, OneShotLivesForItsLifetime) {
    struct LifeCase {
        const char* what;
        float clipLength; // 0: no clip
        float lifetime;
        int frames; // at 0.125 s per frame
    };
    // A frame of 0.125 s is exact in binary, so the counts do not hang on rounding: 0.5 / 0.125 =
    // 4, 0.75 / 0.125 = 6 and 2 / 0.125 = 16. With nothing to wait for, the object still lasts
    // until the end of its first frame.
    const LifeCase cases[] = {
        {"lifetime 0 takes the clip's length", 0.5f, 0.0f, 4},
        {"negative lifetime takes the clip's length", 0.75f, -1.0f, 6},
        {"an explicit lifetime cuts a longer clip", 3.0f, 2.0f, 16},
        {"no clip, lifetime 0: gone at the end of the frame", 0.0f, 0.0f, 1},
        {"no clip keeps its lifetime", 0.0f, 0.5f, 4},
    };
    for (const LifeCase& c : cases) {
        SCOPED_TRACE(c.what);
        fen::AudioClipPtr clip = c.clipLength > 0.0f ? Clip("tone", c.clipLength) : nullptr;
        fen::Transform* t = KVNAudio::PlayClipAtPoint(*engine, clip, {1.0f, 2.0f, 3.0f}, c.lifetime);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->gameObject().name(), "KVN_OneShotSound");
        EXPECT_EQ(t->parent(), Utils::LevelCache::cache(*engine));
        auto* source = t->gameObject().GetComponent<fen::AudioSource>();
        if (clip) {
            EXPECT_EQ(t->position(), glm::vec3(1.0f, 2.0f, 3.0f));
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->activeVoices(), 1);
        } else {
            // Without a clip the requested point is not applied and no source is added; the object
            // just lives out its time at the origin.
            EXPECT_EQ(t->position(), glm::vec3(0.0f));
            EXPECT_EQ(source, nullptr);
        }
        // Running until the object is gone also leaves the cache without a one-shot for the next
        // case, whose search by name would otherwise find the old one.
        EXPECT_EQ(FramesAlive(0.125f), c.frames);
    }
}

TEST_F(KVNAudioTest, EachCallMakesItsOwnObject) {
    fen::AudioClipPtr clip = Clip("tone", 1.0f);
    fen::Transform* a = KVNAudio::PlayClipAtPoint(*engine, clip, {}, 0.0f);
    fen::Transform* b = KVNAudio::PlayClipAtPoint(*engine, clip, {}, 0.0f);
    EXPECT_NE(a, b);
    EXPECT_EQ(CacheChildren().size(), 2u);
}

TEST_F(KVNAudioTest, SoundEffectSetUpTakesThePitchOnce) {
    // Must come before the set-up, which copies the time scale into the pitch.
    fen::Time::timeScale(0.5f);
    auto* source = Create("Gun")->AddComponent<fen::AudioSource>();
    // Switched on so that the set-up has something to switch off.
    source->loop = true;
    KVNAudio::SetupForSFX(source);
    EXPECT_EQ(source->pitch, 0.5f);
    EXPECT_FALSE(source->playOnAwake);
    EXPECT_FALSE(source->loop);
    EXPECT_EQ(source->spatialBlend, 1.0f);
    // Keeps the comparison of the output group from passing with null on both sides.
    ASSERT_NE(GameSettings::SFXOutput(), nullptr);
    EXPECT_EQ(source->outputAudioMixerGroup.asset, GameSettings::SFXOutput());
    // Back at normal speed the pitch stays 0.5 even after a frame, so the source does not follow
    // later changes of the time scale.
    fen::Time::timeScale(1.0f);
    Step();
    EXPECT_EQ(source->pitch, 0.5f);
    // No source: nothing to set up, and no failure.
    KVNAudio::SetupForSFX(nullptr);
    EXPECT_EQ(log.Count(fen::ELogLevel::Error), 0);
}

TEST_F(KVNAudioTest, RandomClipCoversTheWholeList) {
    // An empty list gives null in both forms, for plain pointers and for asset references.
    EXPECT_EQ(KVNAudio::GetRandomClip(std::vector<fen::AudioClipPtr>{}), nullptr);
    EXPECT_EQ(KVNAudio::GetRandomClip(std::vector<fen::AssetRef<fen::AudioClip>>{}), nullptr);
    std::vector<fen::AudioClipPtr> clips = {Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f)};
    std::set<std::string> seen;
    // With even draws, missing one of three clips in 200 tries has a chance of about 3 *
    // (2/3)^200, which is practically nil; the seeded generator also makes runs repeatable.
    for (int i = 0; i < 200; ++i) {
        fen::AudioClipPtr pick = KVNAudio::GetRandomClip(clips);
        ASSERT_NE(pick, nullptr);
        seen.insert(pick->name());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c"}));
    // One entry makes the pick certain. The cast is needed because the list above points to const
    // clips and the reference holds a non-const one.
    std::vector<fen::AssetRef<fen::AudioClip>> refs(1);
    refs[0].asset = std::const_pointer_cast<fen::AudioClip>(clips[1]);
    EXPECT_EQ(KVNAudio::GetRandomClip(refs), clips[1]);
}

} // namespace
} // namespace Korvane::test
