/*
 * Checks how distance and direction turn into left and right gains, both as EmitterGains reports
 * them and as they show in mixed samples. Each test places an emitter with SetEmitter before it
 * plays a clip. A gain changed during playback needs one block to settle before it is measured.
 */
#include "AudioTestUtil.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace fen {
namespace {

struct SpatialCase {
    const char* what;
    glm::vec3 source;
    float blend;
    glm::vec3 listenerEuler; // degrees
    float left;
    float right;
};

// The listener stands at the origin; +X is its right unless turned.
TEST(Spatial, AttenuationAndPanningFollowTheListener) {
    // The near side keeps full gain and the far side falls as cos(pi/2 * side), where side is the
    // offset to the right divided by the distance. For {1, 0, 1} side is 0.7071, so the far gain
    // is about 0.444.
    const float c45 = std::cos(0.5f * 3.14159265f * std::sqrt(0.5f)); // pan of a source at 45 degrees
    // Distance gain is minDistance / distance, with the distance held to 1..10: 2 gives 0.5 and 50
    // gives 0.1. Blend mixes that result with a flat gain of 1, so half blend at hard right gives
    // (1 + 0) / 2 on the left and (1 + 0.5) / 2 on the right.
    const SpatialCase cases[] = {
        {"in front, inside min distance", {0, 0, 0.5f}, 1.0f, {0, 0, 0}, 1.0f, 1.0f},
        {"in front, at twice min distance", {0, 0, 2}, 1.0f, {0, 0, 0}, 0.5f, 0.5f},
        {"behind, four times", {0, 0, -4}, 1.0f, {0, 0, 0}, 0.25f, 0.25f},
        {"beyond max distance stops falling", {0, 0, 50}, 1.0f, {0, 0, 0}, 0.1f, 0.1f},
        {"hard right", {2, 0, 0}, 1.0f, {0, 0, 0}, 0.0f, 0.5f},
        {"hard left", {-2, 0, 0}, 1.0f, {0, 0, 0}, 0.5f, 0.0f},
        {"front right", {1, 0, 1}, 1.0f, {0, 0, 0}, c45 / std::sqrt(2.0f), 1.0f / std::sqrt(2.0f)},
        {"right of a listener turned around is its left", {2, 0, 0}, 1.0f, {0, 180, 0}, 0.5f, 0.0f},
        {"right of a listener turned right is ahead", {2, 0, 0}, 1.0f, {0, 90, 0}, 0.5f, 0.5f},
        {"2D ignores the position", {2, 0, 0}, 0.0f, {0, 0, 0}, 1.0f, 1.0f},
        {"half blend", {2, 0, 0}, 0.5f, {0, 0, 0}, 0.5f, 0.75f},
        {"at the listener", {0, 0, 0}, 1.0f, {0, 0, 0}, 1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SoftwareMixer mixer(test::kRate);
        // glm::quat takes Euler angles in radians, hence the conversion.
        mixer.SetListener(glm::vec3(0.0f), glm::quat(glm::radians(c.listenerEuler)));
        const EmitterId e = mixer.CreateEmitter();
        EmitterParams p;
        p.spatialBlend = c.blend;
        p.minDistance = 1.0f;
        p.maxDistance = 10.0f;
        p.position = c.source;
        mixer.SetEmitter(e, p);
        float left = 0.0f;
        float right = 0.0f;
        mixer.EmitterGains(e, left, right);
        EXPECT_NEAR(left, c.left, 1e-4f);
        EXPECT_NEAR(right, c.right, 1e-4f);

        // The mixed signal carries the same gains.
        mixer.Play(e, test::ConstantClip("dc", 0.5f, 0.1f));
        // The mixer is new for each case, so its first block does not glide and frame 16 already
        // has the final gain.
        const auto block = test::MixFrames(mixer, 32);
        EXPECT_NEAR(block.Left(16), 0.5f * c.left, 1e-4f);
        EXPECT_NEAR(block.Right(16), 0.5f * c.right, 1e-4f);
    }
}

TEST(Spatial, StereoClipsKeepTheirChannelsUnder3DGains) {
    SoftwareMixer mixer(test::kRate);
    const EmitterId e = mixer.CreateEmitter();
    EmitterParams p;
    p.spatialBlend = 1.0f;
    p.position = {-2, 0, 0};
    mixer.SetEmitter(e, p);
    std::vector<float> stereo;
    // Samples are interleaved, left before right.
    for (int i = 0; i < 100; ++i) {
        stereo.push_back(0.4f);
        stereo.push_back(0.2f);
    }
    mixer.Play(e, AudioClip::FromSamples("stereo", stereo, 2, test::kRate));
    const auto block = test::MixFrames(mixer, 10);
    // At hard left the right gain is 0, and the right channel's 0.2 is dropped rather than folded
    // into the left.
    EXPECT_NEAR(block.Left(5), 0.4f * 0.5f, 1e-5f);
    EXPECT_NEAR(block.Right(5), 0.0f, 1e-5f);
}

TEST(Spatial, MovingTheEmitterChangesTheGains) {
    SoftwareMixer mixer(test::kRate);
    const EmitterId e = mixer.CreateEmitter();
    EmitterParams p;
    p.spatialBlend = 1.0f;
    p.position = {-3, 0, 0};
    mixer.SetEmitter(e, p);
    mixer.Play(e, test::ConstantClip("dc", 0.5f, 1.0f));
    auto block = test::MixFrames(mixer, 64);
    EXPECT_GT(block.Left(10), 0.1f);
    EXPECT_NEAR(block.Right(10), 0.0f, 1e-6f);
    mixer.SetEmitterPosition(e, {3, 0, 0});
    // Thrown away, because the gains are still moving to the new position during this block.
    test::MixFrames(mixer, 64);
    block = test::MixFrames(mixer, 64);
    EXPECT_NEAR(block.Left(10), 0.0f, 1e-6f);
    EXPECT_NEAR(block.Right(10), 0.5f / 3.0f, 1e-5f);
}

} // namespace
} // namespace fen
