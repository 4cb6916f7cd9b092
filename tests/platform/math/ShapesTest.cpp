/*
 * Checks the small value types for boxes, colours and rays, and the matrix helpers that combine
 * translation, rotation and scale. Most inputs are chosen so that the float results are exact and
 * can be compared directly; values that pass through a rotation get a tolerance. The box test
 * grows one box step by step, so its later expectations depend on the earlier calls.
 */
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix.h"
#include "platform/math/Ray.h"
#include "platform/math/Rotation.h"

#include "support/MathExpect.h"

#include <gtest/gtest.h>

namespace {

using namespace fen;

using test::ExpectNear;

TEST(BoundsTest, MinMaxEncapsulateAndQueries) {
    // The constructor takes the centre and the full size, and extents is half of that size: min is
    // (1, 2, 3) - (1, 2, 3) = 0.
    Bounds b(glm::vec3(1, 2, 3), glm::vec3(2, 4, 6));
    EXPECT_EQ(b.extents, glm::vec3(1, 2, 3));
    EXPECT_EQ(b.min(), glm::vec3(0, 0, 0));
    EXPECT_EQ(b.max(), glm::vec3(2, 4, 6));

    // Only x lies outside, so min.x moves to -2 while max stays at 2, and the width becomes 4.
    b.Encapsulate(glm::vec3(-2, 1, 1));
    EXPECT_EQ(b.min(), glm::vec3(-2, 0, 0));
    EXPECT_EQ(b.size(), glm::vec3(4, 4, 6));

    Bounds other;
    other.SetMinMax(glm::vec3(5, 5, 5), glm::vec3(6, 7, 8));
    EXPECT_EQ(other.center, glm::vec3(5.5f, 6, 6.5f));
    b.Encapsulate(other);
    EXPECT_EQ(b.max(), glm::vec3(6, 7, 8));

    Bounds unit(glm::vec3(0), glm::vec3(2));
    // Points on the surface count as inside.
    EXPECT_TRUE(unit.Contains(glm::vec3(1, -1, 0)));
    EXPECT_FALSE(unit.Contains(glm::vec3(1.01f, 0, 0)));
    // Touching faces count as an overlap: this box starts at 2 - 1 = 1, where the unit box ends.
    // The next one starts at 1.5 and leaves a gap.
    EXPECT_TRUE(unit.Intersects(Bounds(glm::vec3(2, 0, 0), glm::vec3(2))));
    EXPECT_FALSE(unit.Intersects(Bounds(glm::vec3(2.5f, 0, 0), glm::vec3(2))));
    EXPECT_EQ(unit.ClosestPoint(glm::vec3(5, 0.5f, -3)), glm::vec3(1, 0.5f, -1));
    EXPECT_EQ(unit.ClosestPoint(glm::vec3(0.2f)), glm::vec3(0.2f));
    // The nearest point is (1, 0, 0), 2 away, and 2 squared is 4. A point inside is its own
    // nearest point, as the line above shows.
    EXPECT_EQ(unit.SqrDistance(glm::vec3(3, 0, 0)), 4.0f);
}

TEST(ColorTest, BytesAndLerp) {
    Color c = Color::FromBytes(255, 0, 51, 128);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    // Bytes are divided by 255, so 51 becomes 0.2 and 255 exactly 1.
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_EQ(Color::Lerp(Color::black, Color::white, 2.0f), Color::white);
    Color mid = Color::Lerp(Color::clear, Color::red, 0.5f);
    // Alpha is interpolated like the other channels.
    EXPECT_EQ(mid, Color(0.5f, 0, 0, 0.5f));
}

TEST(RayTest, DirectionIsNormalised) {
    Ray ray(glm::vec3(1, 0, 0), glm::vec3(0, 0, 10));
    EXPECT_EQ(ray.direction, glm::vec3(0, 0, 1));
    // The parameter is a distance, because the direction was normalised: 2.5 moves 2.5 units and
    // not 25.
    EXPECT_EQ(ray.GetPoint(2.5f), glm::vec3(1, 0, 2.5f));
}

TEST(MatrixTest, TrsScalesRotatesThenTranslates) {
    glm::mat4 m = Mat::TRS(glm::vec3(1, 2, 3), Rot::Euler(0, 90, 0), glm::vec3(2));
    // (0, 0, 1) scaled to (0, 0, 2), yawed to (2, 0, 0), moved to (3, 2, 3).
    ExpectNear(Mat::MultiplyPoint(m, glm::vec3(0, 0, 1)), glm::vec3(3, 2, 3));
    ExpectNear(Mat::MultiplyPoint3x4(m, glm::vec3(0, 0, 1)), glm::vec3(3, 2, 3));
    // A vector is scaled and rotated but not translated, so it stays at (2, 0, 0) where the point
    // moves on to (3, 2, 3).
    ExpectNear(Mat::MultiplyVector(m, glm::vec3(0, 0, 1)), glm::vec3(2, 0, 0));
    ExpectNear(Mat::MultiplyPoint(Mat::Inverse(m), glm::vec3(3, 2, 3)), glm::vec3(0, 0, 1));
    ExpectNear(Mat::MultiplyPoint(Mat::InverseAffine(m), glm::vec3(3, 2, 3)), glm::vec3(0, 0, 1));
    EXPECT_EQ(Mat::GetPosition(m), glm::vec3(1, 2, 3));
    ExpectNear(Mat::GetLossyScale(m), glm::vec3(2));
}

} // namespace
