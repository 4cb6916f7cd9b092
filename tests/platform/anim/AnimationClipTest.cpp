/*
 * Checks how a clip is read from JSON and how time maps onto it. AnimationClip::Parse gives back
 * either a clip or an error text, and Sample fills one vec3 per curve, in the order of the JSON
 * array. Sample holds the end values outside the key range even for a looping clip, so looping is
 * the job of WrapTime, a separate step that turns running time into clip time.
 */
#include <gtest/gtest.h>

#include "platform/anim/AnimationClip.h"

namespace fen {
namespace {

// No length is given, so it has to come from the latest key, at 0.5. The lone key of the second
// curve sits at 0.1, so the sampled times fall on both sides of it.
constexpr std::string_view kWings = R"({
  "wrap": "loop",
  "curves": [
    {"path": "WingL", "property": "localRotation",
     "keys": [{"t": 0, "v": [0, 0, 40]}, {"t": 0.25, "v": [0, 0, -20]}, {"t": 0.5, "v": [0, 0, 40]}]},
    {"path": "Body/Head", "property": "localPosition", "keys": [{"t": 0.1, "v": [0, 1, 0]}]}
  ]})";

TEST(AnimationClip, SamplesLinearlyBetweenKeysAndHoldsTheEnds) {
    auto result = AnimationClip::Parse("wings", kWings);
    ASSERT_TRUE(result.ok()) << result.error;
    const AnimationClip& clip = *result.clip;
    EXPECT_FLOAT_EQ(clip.length, 0.5f) << "length defaults to the last key";
    EXPECT_EQ(clip.wrap, EClipWrap::Loop);
    ASSERT_EQ(clip.curves.size(), 2u);
    EXPECT_EQ(clip.curves[1].path, "Body/Head");

    struct Case {
        float t, z;
    };
    // At 0.4375 the second segment is (0.4375 - 0.25) / 0.25 = 0.75 done, which gives -20 + 0.75 *
    // 60 = 25. At 3.0 the value stays 40 although the clip loops.
    const Case cases[] = {{-1.0f, 40.0f},   {0.0f, 40.0f}, {0.125f, 10.0f}, {0.25f, -20.0f},
                          {0.4375f, 25.0f}, {0.5f, 40.0f}, {3.0f, 40.0f}};
    // Reused across the calls, so a size that stays at 2 shows that Sample replaces the old
    // contents and does not append.
    std::vector<glm::vec3> values;
    for (const Case& c : cases) {
        clip.Sample(c.t, values);
        ASSERT_EQ(values.size(), 2u);
        EXPECT_FLOAT_EQ(values[0].z, c.z) << "t = " << c.t;
        EXPECT_EQ(values[1], glm::vec3(0, 1, 0)) << "a single key is constant";
    }
}

TEST(AnimationClip, WrapTimeLoopsOrClamps) {
    AnimationClip clip;
    clip.length = 0.5f;
    clip.wrap = EClipWrap::Loop;
    EXPECT_FLOAT_EQ(clip.WrapTime(0.75f), 0.25f);
    EXPECT_FLOAT_EQ(clip.WrapTime(1.0f), 0.0f);
    // Negative time counts back from the end, -0.125 + 0.5 = 0.375; a bare fmod would keep the
    // minus sign.
    EXPECT_FLOAT_EQ(clip.WrapTime(-0.125f), 0.375f);
    clip.wrap = EClipWrap::Clamp;
    EXPECT_FLOAT_EQ(clip.WrapTime(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(clip.WrapTime(-1.0f), 0.0f);
    // A clip without length must give 0, not the NaN that a modulo by zero would produce.
    clip.length = 0.0f;
    EXPECT_FLOAT_EQ(clip.WrapTime(3.0f), 0.0f);
}

TEST(AnimationClip, RejectsBrokenAssetsWithTheirPath) {
    struct Case {
        const char* json;
        const char* error;
    };
    // Errors name the asset first, then the place with zero-based indexes. The curve with a single
    // key at 0 fails on length, because the default taken from the last key would be 0.
    const Case cases[] = {
        {"[1, 2]", "recoil: the top level must be an object"},
        {"{\"curves\": [", "recoil: not valid JSON"},
        {R"({"curves": [{"property": "localSize", "keys": [{"t": 0, "v": [0,0,0]}]}]})",
         "recoil: curves[0].property: must be localPosition, localRotation or localScale"},
        {R"({"curves": [{"property": "localScale", "keys": [{"t": 0.5, "v": [1,1,1]}, {"t": 0.25, "v": [1,1,1]}]}]})",
         "recoil: curves[0].keys[1].t: keys must be in increasing time order"},
        {R"({"curves": [{"property": "localScale", "keys": [{"t": 0, "v": [1,1]}]}]})",
         "recoil: curves[0].keys[0].v: must be an array of 3 numbers"},
        {R"({"curves": [{"property": "localScale", "keys": []}]})",
         "recoil: curves[0].keys: must hold at least one key"},
        {R"({"curves": [{"path": "A", "property": "localScale", "keys": [{"t": 1, "v": [1,1,1]}]},
                        {"path": "A", "property": "localScale", "keys": [{"t": 1, "v": [1,1,1]}]}]})",
         "recoil: curves[1]: a second localScale curve for \"A\""},
        {R"({"curves": [{"path": "/A", "property": "localScale", "keys": [{"t": 1, "v": [1,1,1]}]}]})",
         "recoil: curves[0].path: must not start or end with '/'"},
        {R"({"curves": [{"property": "localScale", "keys": [{"t": 0, "v": [1,1,1]}]}]})",
         "recoil: length: must be above 0"},
        {R"({"wrap": "pingpong", "length": 1})", "recoil: wrap: must be loop or clamp"},
        {R"({"length": "long"})", "recoil: length: must be a number"},
    };
    for (const Case& c : cases) {
        auto result = AnimationClip::Parse("recoil", c.json);
        EXPECT_FALSE(result.ok()) << c.json;
        // rfind from position 0 is a prefix test, so the message may carry more detail after the
        // expected text.
        EXPECT_EQ(result.error.rfind(c.error, 0), 0u) << result.error;
    }
}

} // namespace
} // namespace fen
