// Transform's conversions between an object's own space and the world, and re-parenting
// with and without keeping the world pose. Expected values are worked out by hand in our
// left-handed axes: +X right, +Y up, +Z forward; a turn of +90 about Y takes +Z to +X and
// +X to -Z, a turn of +10 about X tips +Z down, a turn of +90 about Z takes +Y to -X.
#include "support/MathExpect.h"
#include "support/SceneFixture.h"

#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <cmath>

namespace fen::test {
namespace {

class TransformSpaceTest : public SceneFixture {
protected:
    // Yawed: at (1, 2, 3), turned 90 about Y, scale 2.
    // Pitched: turned 10 about X. Rolled: turned 90 about Z.
    // Parent: at (10, 0, 0), turned 90 about Y; its Child 5 ahead of it in its own axes.
    TransformSpaceTest() {
        Transform& yawed = Create("Yawed")->transform();
        yawed.position({1, 2, 3});
        yawed.rotation(Rot::Euler(0, 90, 0));
        yawed.localScale(glm::vec3(2.0f));
        Create("Pitched")->transform().rotation(Rot::Euler(10, 0, 0));
        Create("Rolled")->transform().rotation(Rot::Euler(0, 0, 90));
        GameObject* parent = Create("Parent");
        parent->transform().position({10, 0, 0});
        parent->transform().rotation(Rot::Euler(0, 90, 0));
        Create("Child", &parent->transform())->transform().localPosition({0, 0, 5});
    }
    Transform& T(const std::string& path) { return Find(path)->transform(); }
};

enum class EConvert { Point, Direction, Vector };

glm::vec3 ToWorld(const Transform& t, EConvert kind, const glm::vec3& v) {
    switch (kind) {
    case EConvert::Point: return t.TransformPoint(v);
    case EConvert::Direction: return t.TransformDirection(v);
    case EConvert::Vector: return t.TransformVector(v);
    }
    return v;
}

glm::vec3 ToLocal(const Transform& t, EConvert kind, const glm::vec3& v) {
    switch (kind) {
    case EConvert::Point: return t.InverseTransformPoint(v);
    case EConvert::Direction: return t.InverseTransformDirection(v);
    case EConvert::Vector: return t.InverseTransformVector(v);
    }
    return v;
}

TEST_F(TransformSpaceTest, PointsDirectionsAndVectorsGoToTheWorldAndBack) {
    const float s10 = std::sin(glm::radians(10.0f)), c10 = std::cos(glm::radians(10.0f));
    struct Case {
        const char* name;
        const char* object;
        EConvert kind;
        glm::vec3 local;
        glm::vec3 world;
    };
    const Case cases[] = {
        {"ahead, scaled 2, turned to +X, moved: (3, 2, 3)", "Yawed", EConvert::Point, {0, 0, 1}, {3, 2, 3}},
        {"right, scaled 2, turned to -Z, moved: (1, 2, 1)", "Yawed", EConvert::Point, {1, 0, 0}, {1, 2, 1}},
        {"the origin is the position", "Yawed", EConvert::Point, {0, 0, 0}, {1, 2, 3}},
        {"a direction is only turned: ahead is +X", "Yawed", EConvert::Direction, {0, 0, 1}, {1, 0, 0}},
        {"a direction is only turned: right is -Z", "Yawed", EConvert::Direction, {1, 0, 0}, {0, 0, -1}},
        {"a vector is turned and scaled, not moved", "Yawed", EConvert::Vector, {0, 0, 1}, {2, 0, 0}},
        {"up stays up under a turn about Y", "Yawed", EConvert::Vector, {0, 1, 0}, {0, 2, 0}},
        {"pitched 10: ahead tips down", "Pitched", EConvert::Direction, {0, 0, 1}, {0, -s10, c10}},
        {"pitched 10: up leans forward", "Pitched", EConvert::Direction, {0, 1, 0}, {0, c10, s10}},
        {"rolled 90: up goes to -X", "Rolled", EConvert::Direction, {0, 1, 0}, {-1, 0, 0}},
        {"rolled 90: right goes to +Y", "Rolled", EConvert::Direction, {1, 0, 0}, {0, 1, 0}},
        {"child: ahead of a child 5 ahead of the parent: (16, 0, 0)",
         "Parent/Child",
         EConvert::Point,
         {0, 0, 1},
         {16, 0, 0}},
        {"child: the parent's origin is 5 behind it", "Parent/Child", EConvert::Point, {0, 0, -5}, {10, 0, 0}},
        {"child: right turns with the parent to -Z", "Parent/Child", EConvert::Direction, {1, 0, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Transform& t = T(c.object);
        ExpectNear(ToWorld(t, c.kind, c.local), c.world, 1e-5f);
        ExpectNear(ToLocal(t, c.kind, c.world), c.local, 1e-5f);
    }
    ExpectNear(T("Parent/Child").position(), {15, 0, 0});
    ExpectNear(T("Parent/Child").forward(), {1, 0, 0});
    ExpectNear(T("Yawed").right(), {0, 0, -1});
    ExpectNear(T("Rolled").up(), {-1, 0, 0});
}

// A root object at (10, 0, 4) turned 180 about Y (facing -Z), joining the parent at
// (10, 0, 0) turned 90 about Y with scale 2. World +Z is the parent's -X and the parent
// doubles lengths, so 4 ahead in the world is -2 along the parent's X.
TEST_F(TransformSpaceTest, ReParentingKeepsTheWorldPoseOrTheLocalOneAsAsked) {
    Transform& parent = T("Parent");
    parent.localScale(glm::vec3(2.0f));
    struct Case {
        const char* name;
        bool keepWorld;
        glm::vec3 localPosition, localEuler, localScale;
        glm::vec3 position, forward, lossyScale;
    };
    const Case cases[] = {
        {"world pose kept: the local values change",
         true,
         {-2, 0, 0},
         {0, 90, 0},
         glm::vec3(0.5f),
         {10, 0, 4},
         {0, 0, -1},
         glm::vec3(1.0f)},
        // Local (10, 0, 4) doubled is (20, 0, 8); turned, +X goes to -Z and +Z to +X.
        {"local pose kept: the object moves with the parent",
         false,
         {10, 0, 4},
         {0, 180, 0},
         glm::vec3(1.0f),
         {18, 0, -20},
         {-1, 0, 0},
         glm::vec3(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& t = Create(c.name)->transform();
        t.position({10, 0, 4});
        t.rotation(Rot::Euler(0, 180, 0));
        t.SetParent(&parent, c.keepWorld);
        ASSERT_EQ(t.parent(), &parent);
        ExpectNear(t.localPosition(), c.localPosition, 1e-4f);
        EXPECT_NEAR(Rot::Angle(t.localRotation(), Rot::Euler(c.localEuler)), 0.0f, 1e-3f);
        ExpectNear(t.localScale(), c.localScale);
        ExpectNear(t.position(), c.position, 1e-4f);
        ExpectNear(t.forward(), c.forward);
        ExpectNear(t.lossyScale(), c.lossyScale);
    }
}

// A 12 cm mark laid flat on a floor scaled (8, 0.5, 12), its face up and turned about its
// face, keeps its size along its own edges: each is divided by the floor's stretch along it.
TEST_F(TransformSpaceTest, KeepingTheWorldPoseUnderAStretchedParentKeepsTheSizeAlongOwnAxes) {
    Transform& floor = Create("Floor")->transform();
    floor.position({0, -0.25f, 0});
    floor.localScale({8, 0.5f, 12});
    const glm::quat faceUp = Rot::FromToRotation({0, 0, 1}, {0, 1, 0});
    for (float turn : {0.0f, 90.0f, 30.0f}) {
        SCOPED_TRACE(turn);
        Transform& mark = Create("Mark")->transform();
        mark.position({1, 0, 2});
        mark.rotation(faceUp * Rot::Euler(0, 0, turn));
        mark.localScale(glm::vec3(0.12f));
        mark.SetParent(&floor, true);
        ExpectNear(mark.position(), {1, 0, 2}, 1e-4f);
        for (const glm::vec3 edge : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(0, 0, 1)})
            EXPECT_NEAR(glm::length(mark.TransformPoint(edge) - mark.position()), 0.12f, 1e-4f);
    }
    // Lined up with the floor's axes the local scale is the plain quotient.
    Transform& upright = Create("Upright")->transform();
    upright.localScale(glm::vec3(0.12f));
    upright.SetParent(&floor, true);
    ExpectNear(upright.localScale(), {0.015f, 0.24f, 0.01f}, 1e-5f);
}

// From a parent at the origin to one at (0, 5, 0) rolled 90 about Z: world +X is that
// parent's -Y and world -Y its -X, so (1, 0, 0) in the world is (-5, -1, 0) in it.
TEST_F(TransformSpaceTest, MovingBetweenParentsKeepsTheWorldPoseAndLeavingMakesTheWorldPoseLocal) {
    Transform& first = Create("First")->transform();
    Transform& second = Create("Second")->transform();
    second.position({0, 5, 0});
    second.rotation(Rot::Euler(0, 0, 90));
    Transform& t = Create("Traveller", &first)->transform();
    t.localPosition({1, 0, 0});

    t.SetParent(&second);
    ExpectNear(t.localPosition(), {-5, -1, 0}, 1e-5f);
    EXPECT_NEAR(Rot::Angle(t.localRotation(), Rot::Euler(0, 0, -90)), 0.0f, 1e-3f);
    ExpectNear(t.position(), {1, 0, 0}, 1e-5f);
    ExpectNear(t.forward(), {0, 0, 1});
    EXPECT_EQ(first.childCount(), 0);
    EXPECT_EQ(second.GetChild(0), &t);

    // The parent moving carries it along.
    second.position({0, 6, 0});
    ExpectNear(t.position(), {1, 1, 0}, 1e-5f);

    t.SetParent(nullptr);
    EXPECT_EQ(t.parent(), nullptr);
    ExpectNear(t.localPosition(), {1, 1, 0}, 1e-5f);
    EXPECT_NEAR(Rot::Angle(t.localRotation(), Rot::Identity()), 0.0f, 1e-3f);

    // A parent never goes under its own child.
    Transform& child = T("Parent/Child");
    T("Parent").SetParent(&child);
    EXPECT_EQ(T("Parent").parent(), nullptr);
    EXPECT_EQ(child.parent(), &T("Parent"));
}

} // namespace
} // namespace fen::test
