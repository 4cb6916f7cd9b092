/*
 * Compares computed rectangles and scale factors with numbers worked out by hand. PlaceCanvasRoot
 * turns a screen size and a scale factor into a root placement, and PlaceRect puts a geometry and
 * a pose inside any parent placement, so its result can be the parent of the next call.
 * ComputeScaleFactor supplies the factor that the root takes, and the last test joins the two
 * steps. Expected bounds are screen pixels with y pointing up.
 */
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectLayout.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace fen {
namespace {

// The tolerance is a thousandth of a pixel, and the text names the failing table row.
void ExpectRect(const UiRect& r, glm::vec2 min, glm::vec2 max, const char* what) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(r.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(r.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(r.max.y, max.y, 1e-3f) << what;
}

TEST(RectLayout, AnchorsPivotSizeAndPositionOnAnyScreen) {
    struct Case {
        const char* what;
        glm::vec2 screen;
        RectGeometry g;
        glm::vec2 min, max;
    };
    // The geometry reads anchor min, anchor max, pivot, size delta, position. For the bottom-right
    // row the anchor is (1920, 0), the position moves the pivot to (1910, 10), and 200x80 extends
    // left and up from there to (1710, 90). With stretched anchors the size delta is added to the
    // anchored span: 800 - 40 = 760 wide, so 20 is left on both sides.
    const Case cases[] = {
        {"centred 100x50",
         {800, 600},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {0, 0}},
         {350, 275},
         {450, 325}},
        // The pain pointer: (0, -175) is below the centre.
        {"below the centre",
         {800, 600},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {0, -175}},
         {390, 115},
         {410, 135}},
        {"pinned to the bottom-right corner",
         {1920, 1080},
         {{1, 0}, {1, 0}, {1, 0}, {200, 80}, {-10, 10}},
         {1710, 10},
         {1910, 90}},
        {"same corner on a small screen",
         {640, 360},
         {{1, 0}, {1, 0}, {1, 0}, {200, 80}, {-10, 10}},
         {430, 10},
         {630, 90}},
        {"full stretch with a 20 margin",
         {800, 600},
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40}, {0, 0}},
         {20, 20},
         {780, 580}},
        {"top bar stretched in width",
         {1000, 500},
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 60}, {0, 0}},
         {0, 440},
         {1000, 500}},
        {"pivot at the left edge",
         {800, 600},
         {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {300, 40}, {16, 0}},
         {16, 280},
         {316, 320}},
    };
    for (const Case& c : cases) {
        // A factor of 1 makes one canvas unit one pixel, so the table can be read in either.
        const RectPlacement root = PlaceCanvasRoot(c.screen, 1.0f);
        const RectPlacement p = PlaceRect(root, c.g, RectPose{});
        ExpectRect(p.screenBounds, c.min, c.max, c.what);
    }
}

TEST(RectLayout, ChildrenLayInsideTheirParentAndTheCanvasScale) {
    // A 400x300 panel at the centre of a canvas scaled by 2 on an 1600x1200 screen.
    const RectPlacement root = PlaceCanvasRoot({1600, 1200}, 2.0f);
    const RectPlacement panel = PlaceRect(root, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 300}, {0, 0}}, {});
    // 400x300 units become 800x600 pixels around the screen centre (800, 600).
    ExpectRect(panel.screenBounds, {400, 300}, {1200, 900}, "panel");
    // A button stretched across the panel's top half, inset by 10 units.
    const RectPlacement top = PlaceRect(panel, {{0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0}}, {});
    // The panel's top half is (400, 600)-(1200, 900) in pixels. A size delta of -20 takes 10
    // units, or 20 pixels, off each side.
    ExpectRect(top.screenBounds, {420, 620}, {1180, 880}, "top half");
    // rect is measured in canvas units while screenBounds is in pixels: 400 - 20 = 380 and 150 -
    // 20 = 130, with no factor of 2.
    EXPECT_NEAR(top.rect.width(), 380.0f, 1e-3f);
    EXPECT_NEAR(top.rect.height(), 130.0f, 1e-3f);
}

TEST(RectLayout, TransformOffsetRotationAndScaleTurnAboutThePivot) {
    const RectPlacement root = PlaceCanvasRoot({800, 600}, 1.0f);
    const RectGeometry bar{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}, {0, 0}};
    // A quarter turn counter-clockwise makes the bar upright.
    const RectPlacement turned = PlaceRect(
        root, bar,
        RectPose::FromTransform({0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), {1, 1, 1}));
    // The bar lay at (300, 290)-(500, 310); turning about its centre (400, 300) swaps its width
    // and height.
    ExpectRect(turned.screenBounds, {390, 200}, {410, 400}, "turned");
    EXPECT_TRUE(turned.Contains({400, 390}));
    // This point is inside the bar before the turn, so the hit test has to follow the rotation.
    EXPECT_FALSE(turned.Contains({490, 300}));
    // The transform's local position moves, its scale grows about the pivot.
    const RectPlacement moved =
        PlaceRect(root, bar, RectPose::FromTransform({-30, 5, 7}, glm::quat(1, 0, 0, 0), {0.5f, 2, 1}));
    // The pivot goes to (370, 305) and the size becomes 100x40. The z offset of 7 does not show in
    // the bounds, and glm::quat takes w first, so (1, 0, 0, 0) is no rotation.
    ExpectRect(moved.screenBounds, {320, 285}, {420, 325}, "moved and scaled");
    // Scale 0 takes no clicks.
    const RectPlacement flat =
        PlaceRect(root, bar, RectPose::FromTransform({0, 0, 0}, glm::quat(1, 0, 0, 0), {0, 0, 1}));
    // Even the pivot, the point onto which the bar collapses, must not count as a hit.
    EXPECT_FALSE(flat.Contains({400, 300}));
}

TEST(CanvasScaler, ScaleFactorByMode) {
    struct Case {
        const char* what;
        CanvasScaling s;
        glm::vec2 screen;
        float dpi;
        float expected;
    };
    // The last number in each CanvasScaling selects width at 0 and height at 1. The match height
    // row gives 1080 / 720 = 1.5, where width would have given 2. The density rows divide the dpi
    // by 160: 480 / 160 = 3 and 96 / 160 = 0.6.
    const Case cases[] = {
        {"constant pixel", {EScaleMode::ConstantPixelSize, 1.5f, {800, 600}, 0}, {1920, 1080}, 96, 1.5f},
        {"match width", {EScaleMode::ScaleWithScreenSize, 1, {1280, 720}, 0}, {1920, 1080}, 96, 1.5f},
        {"match height", {EScaleMode::ScaleWithScreenSize, 1, {1280, 720}, 1}, {2560, 1080}, 96, 1.5f},
        // Half way between width (x4) and height (x1) in log space: x2.
        {"blend", {EScaleMode::ScaleWithScreenSize, 1, {400, 400}, 0.5f}, {1600, 400}, 96, 2.0f},
        {"phone density", {EScaleMode::ConstantPhysicalSize, 1, {800, 600}, 0}, {1080, 2400}, 480, 3.0f},
        {"desktop density", {EScaleMode::ConstantPhysicalSize, 1, {800, 600}, 0}, {1920, 1080}, 96, 0.6f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ComputeScaleFactor(c.s, c.screen, c.dpi), c.expected, 1e-4f) << c.what;
}

TEST(CanvasScaler, ReferenceLayoutFillsAnyScreen) {
    // A panel made for 1280x720 covering its right half still covers the right half.
    const CanvasScaling s{EScaleMode::ScaleWithScreenSize, 1, {1280, 720}, 0.5f};
    // These screens share the reference's 16:9 shape, so width and height agree on the factor (1,
    // 1.5 and 0.5) and the blend of 0.5 cannot change it.
    for (glm::vec2 screen : {glm::vec2(1280, 720), glm::vec2(1920, 1080), glm::vec2(640, 360)}) {
        const float k = ComputeScaleFactor(s, screen, 96);
        const RectPlacement root = PlaceCanvasRoot(screen, k);
        // With a zero size delta the rectangle is exactly its anchored span, whatever the factor.
        const RectPlacement half = PlaceRect(root, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {});
        ExpectRect(half.screenBounds, {screen.x / 2, 0}, screen, "right half");
    }
}

} // namespace
} // namespace fen
