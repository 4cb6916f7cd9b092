// Ray, sphere-cast and overlap rules of the physics queries, one world per rule.
#include "PhysicsTestWorld.h"

#include "platform/physics/PhysicsQuery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace fen {
namespace {

using test::AddBox;
using test::AddShape;
using test::AddSphere;

const glm::vec3 kForward(0.0f, 0.0f, 1.0f);

// Three unit boxes on the +Z axis at z = 5, 10 and 15.
struct ThreeBoxes : ::testing::Test {
    // Must stay declared before boxes: members initialise in declaration order, and the AddBox
    // calls need a constructed scene.
    BulletWorld scene;
    ColliderId boxes[3] = {AddBox(scene, {0, 0, 5}, glm::vec3(0.5f)), AddBox(scene, {0, 0, 10}, glm::vec3(0.5f)),
                           AddBox(scene, {0, 0, 15}, glm::vec3(0.5f))};
};

// Each box reaches 0.5 either side of its centre, so from the origin the near faces lie at 4.5,
// 9.5 and 14.5. Both queries run with the same limit and must agree on where it cuts off.
TEST_F(ThreeBoxes, ClosestHitIsTheNearestBoxAndAllHitsAreSortedByDistance) {
    struct Case {
        float maxDistance;
        int closest; // index into boxes, -1 for none
        int allCount;
    };
    // A limit of 12 takes in the faces at 4.5 and 9.5 but not 14.5. 4.4 and 4.6 fall just either
    // side of the first face, which shows the limit applies to the surface, not to the box centre
    // at 5.
    const Case cases[] = {{kUnlimited, 0, 3}, {12.0f, 0, 2}, {4.4f, -1, 0}, {4.6f, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maxDistance);
        QueryHit hit;
        const bool found = PhysicsQuery::Raycast(scene, glm::vec3(0.0f), kForward, c.maxDistance, hit);
        // Ends the test on a mismatch, because closest is -1 when nothing should be hit and must
        // not be used to index boxes.
        ASSERT_EQ(found, c.closest >= 0);
        if (found) {
            EXPECT_EQ(hit.collider, boxes[c.closest]);
            EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
            EXPECT_NEAR(hit.point.z, 4.5f, 1e-4f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
        }
        const std::vector<QueryHit> all = PhysicsQuery::RaycastAll(scene, glm::vec3(0.0f), kForward, c.maxDistance);
        ASSERT_EQ(static_cast<int>(all.size()), c.allCount);
        for (int i = 0; i < c.allCount; ++i) {
            EXPECT_EQ(all[static_cast<size_t>(i)].collider, boxes[i]);
            // Comparing position by position is what checks the sort order; the boxes are 5 apart,
            // so hit i lies at 4.5 + 5i.
            EXPECT_NEAR(all[static_cast<size_t>(i)].distance, 4.5f + 5.0f * static_cast<float>(i), 1e-3f);
        }
    }
}

// Each shape in turn surrounds the ray's start, with a wall further along +Z. The start is about
// 0.22 from the centre, inside even the capsule's 0.5 radius. Neither query may report the
// surrounding shape, not even the face through which the ray leaves it.
TEST(PhysicsQueryInside, ARayStartingInsideAColliderMissesItAndFindsWhatLiesBeyond) {
    ShapeDesc box, sphere, capsule, hull, mesh;
    box.type = EShapeType::Box;
    box.halfExtents = glm::vec3(1.0f);
    sphere.type = EShapeType::Sphere;
    sphere.radius = 1.0f;
    capsule.type = EShapeType::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 3.0f;
    hull.type = EShapeType::ConvexMesh;
    hull.mesh = test::CubeMesh(1.0f);
    mesh.type = EShapeType::TriangleMesh;
    mesh.mesh = test::CubeMesh(1.0f);
    for (const ShapeDesc* shape : {&box, &sphere, &capsule, &hull, &mesh}) {
        SCOPED_TRACE(static_cast<int>(shape->type));
        BulletWorld scene;
        const ColliderId around = AddShape(scene, *shape, glm::vec3(0.0f));
        const ColliderId wall = AddBox(scene, {0, 0, 6}, {2, 2, 0.5f});
        QueryHit hit;
        // The off-centre start keeps the ray away from the line x = y, where the cube mesh's z
        // faces are split into two triangles.
        ASSERT_TRUE(PhysicsQuery::Raycast(scene, glm::vec3(0.0f, 0.2f, 0.1f), kForward, kUnlimited, hit));
        EXPECT_EQ(hit.collider, wall);
        // The wall's near face is at 6 - 0.5 = 5.5 and the ray starts at z = 0.1.
        EXPECT_NEAR(hit.distance, 5.4f, 1e-3f);
        const std::vector<QueryHit> all =
            PhysicsQuery::RaycastAll(scene, glm::vec3(0.0f, 0.2f, 0.1f), kForward, kUnlimited);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all[0].collider, wall);
        // From outside, the same collider is hit on its near face.
        ASSERT_TRUE(PhysicsQuery::Raycast(scene, glm::vec3(0.0f, 0.2f, -5.0f), kForward, kUnlimited, hit));
        EXPECT_EQ(hit.collider, around);
    }
}

// Finds a wall's far face by casting back from a point beyond it. Walls 0.5 and 1.5 thick end
// before z = 2, so the ray meets their exit face; the 2.5 wall still contains the start, and a ray
// starting inside a collider misses it.
TEST(PhysicsQueryInside, ABackCastFindsAWallsExitFaceOnlyWhenItStartsOutside) {
    // Entry at z = 0 on the wall's front face; the back-cast starts 2 m beyond the entry.
    struct Case {
        float thickness;
        bool exitFound;
    };
    for (const Case& c : {Case{0.5f, true}, Case{1.5f, true}, Case{2.5f, false}}) {
        SCOPED_TRACE(c.thickness);
        BulletWorld scene;
        // Centre and half-extent are both half the thickness, which pins the front face to z = 0
        // in each case.
        const ColliderId wall = AddBox(scene, {0, 0, c.thickness * 0.5f}, {2, 2, c.thickness * 0.5f});
        const glm::vec3 entry(0.0f), far(0.0f, 0.0f, 2.0f);
        // The direction has length 2 and is not normalised; the check below uses the hit point
        // rather than hit.distance.
        const std::vector<QueryHit> hits = PhysicsQuery::RaycastAll(scene, far, entry - far, kUnlimited);
        const auto exit = std::find_if(hits.begin(), hits.end(), [&](const QueryHit& h) { return h.collider == wall; });
        ASSERT_EQ(exit != hits.end(), c.exitFound);
        if (c.exitFound) {
            EXPECT_NEAR(glm::length(exit->point - entry), c.thickness, 1e-3f);
        }
    }
}

// A trigger in front of a wall, and a box on the "Ignore Raycast" layer before both.
TEST(PhysicsQueryRules, LayerMasksAndTriggerHandlingChooseTheHit) {
    // The near faces are at z = 1.5, 4.5 and 7.5, so the expected collider is the first one that
    // the mask and the trigger setting let through.
    BulletWorld scene;
    const ColliderId ignored = AddBox(scene, {0, 0, 2}, glm::vec3(0.5f), kIgnoreRaycastLayer);
    const ColliderId trigger = AddBox(scene, {0, 0, 5}, glm::vec3(0.5f), 0, true);
    const ColliderId wall = AddBox(scene, {0, 0, 8}, glm::vec3(0.5f), 3);
    struct Case {
        const char* name;
        std::uint32_t mask;
        EQueryTriggerInteraction triggers;
        bool globalHitsTriggers;
        ColliderId expected;
    };
    const auto Q = EQueryTriggerInteraction::UseGlobal;
    // With mask 1 and triggers ignored, the first box is on another layer, the trigger passes the
    // mask but is dropped as a trigger, and the wall is on layer 3, so nothing is left and the
    // expected id is the empty one.
    const Case cases[] = {
        {"default mask skips layer 2, hits the trigger", kDefaultQueryMask, Q, true, trigger},
        {"all layers see layer 2", kAllLayers, Q, true, ignored},
        {"ignoring triggers reaches the wall", kDefaultQueryMask, EQueryTriggerInteraction::Ignore, true, wall},
        {"global setting off skips triggers", kDefaultQueryMask, Q, false, wall},
        {"collide overrides the global setting", kDefaultQueryMask, EQueryTriggerInteraction::Collide, false, trigger},
        {"layer 0 only never sees layer 3", 1u, EQueryTriggerInteraction::Ignore, true, {}},
        {"layer 3 only", 1u << 3, Q, true, wall},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one scene, so this is set before each query. It decides the UseGlobal
        // cases; Collide reports the trigger even with it off.
        scene.queriesHitTriggers = c.globalHitsTriggers;
        QueryFilter filter{c.mask, c.triggers};
        QueryHit hit;
        const bool found = PhysicsQuery::Raycast(scene, glm::vec3(0.0f), kForward, kUnlimited, hit, filter);
        EXPECT_EQ(found ? hit.collider : ColliderId{}, c.expected);
        QueryHit swept;
        const bool sweptFound =
            PhysicsQuery::SphereCast(scene, glm::vec3(0.0f), 0.2f, kForward, kUnlimited, swept, filter);
        EXPECT_EQ(sweptFound ? swept.collider : ColliderId{}, c.expected);
    }
}

// The wall's near face is at z = 4.5, the post spans z = 0.05 to 0.55, and the trigger at x = 5 is
// clear of the sweeps.
TEST(PhysicsQueryCasts, SphereCastAndBoxOverlapHitsAndMisses) {
    BulletWorld scene;
    const ColliderId wall = AddBox(scene, {0, 0, 5}, {1, 1, 0.5f});
    const ColliderId post = AddSphere(scene, {0, 0, 0.3f}, 0.25f);
    const ColliderId trigger = AddBox(scene, {5, 0, 0}, glm::vec3(0.5f), 0, true);
    struct Cast {
        const char* name;
        glm::vec3 origin;
        float radius;
        glm::vec3 dir;
        float maxDistance;
        ColliderId expected;
        // How far the sphere's centre travels before contact; a negative value leaves the distance
        // unchecked.
        float distance;
    };
    // From the origin a 0.5 sphere touches the wall after 4.5 - 0.5 = 4. At x = 1.4 it reaches in
    // to 0.9, inside the wall's edge at 1; at x = 1.6 it reaches 1.1 and passes. From z = 1 with a
    // limit of 2 its front gets to 3.5, short of 4.5. The post is touched with centres 0.25 + 0.25
    // apart, at z = -0.2, which is 2.8 from -3.
    const Cast casts[] = {
        {"hits the wall (the post it starts in is skipped)", {0, 0, 0}, 0.5f, kForward, kUnlimited, wall, 4.0f},
        {"grazes the wall's edge", {1.4f, 0, -2}, 0.5f, kForward, kUnlimited, wall, -1.0f},
        {"passes beside the wall", {1.6f, 0, -2}, 0.5f, kForward, kUnlimited, {}, 0.0f},
        {"stops short of the wall", {0, 0, 1}, 0.5f, kForward, 2.0f, {}, 0.0f},
        {"meets the post from outside", {0, 0, -3}, 0.25f, kForward, 10.0f, post, 2.8f},
        {"zero direction finds nothing", {0, 0, -3}, 0.25f, glm::vec3(0.0f), 10.0f, {}, 0.0f},
    };
    for (const Cast& c : casts) {
        SCOPED_TRACE(c.name);
        QueryHit hit;
        const bool found = PhysicsQuery::SphereCast(scene, c.origin, c.radius, c.dir, c.maxDistance, hit);
        ASSERT_EQ(found ? hit.collider : ColliderId{}, c.expected);
        if (found && c.distance >= 0.0f) {
            EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
        }
        if (found) {
            EXPECT_LT(glm::dot(hit.normal, c.dir), 0.0f);
        }
    }

    struct Overlap {
        const char* name;
        glm::vec3 center;
        glm::vec3 half;
        glm::quat rotation;
        EQueryTriggerInteraction triggers;
        bool expected;
    };
    const glm::quat none(1, 0, 0, 0);
    const glm::quat yaw45 = glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0));
    // The wall's face at 4.5 decides the first four: 4.2 + 0.35 = 4.55 reaches it and 3.9 + 0.35 =
    // 4.25 does not. From 4.1 the square box ends at 4.45, the turned one near 4.595.
    const Overlap overlaps[] = {
        {"overlaps the wall", {0, 0, 4.2f}, glm::vec3(0.35f), none, EQueryTriggerInteraction::Ignore, true},
        {"clear of the wall", {0, 0, 3.9f}, glm::vec3(0.35f), none, EQueryTriggerInteraction::Ignore, false},
        // Turned 45 degrees its corner reaches 0.35 * sqrt(2) = 0.495 toward the wall, square 0.35.
        {"square, short of the wall", {0, 0, 4.1f}, glm::vec3(0.35f), none, EQueryTriggerInteraction::Ignore, false},
        {"turned, its corner reaches the wall",
         {0, 0, 4.1f},
         glm::vec3(0.35f),
         yaw45,
         EQueryTriggerInteraction::Ignore,
         true},
        {"inside the trigger, triggers ignored",
         {5, 0, 0},
         glm::vec3(0.2f),
         none,
         EQueryTriggerInteraction::Ignore,
         false},
        {"inside the trigger, triggers reported",
         {5, 0, 0},
         glm::vec3(0.2f),
         none,
         EQueryTriggerInteraction::Collide,
         true},
    };
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE(o.name);
        QueryFilter filter{kDefaultQueryMask, o.triggers};
        EXPECT_EQ(PhysicsQuery::CheckBox(scene, o.center, o.half, o.rotation, filter), o.expected);
    }
    // No filter is passed, yet the trigger comes back: the default filter with the scene's initial
    // setting reports triggers.
    const std::vector<ColliderId> inTrigger = PhysicsQuery::OverlapBox(scene, {5, 0, 0}, glm::vec3(0.2f), none);
    ASSERT_EQ(inTrigger.size(), 1u);
    EXPECT_EQ(inTrigger[0], trigger);
}

// A strip of 30 quads' worth of triangles split into sub-meshes of 30 and 60 indices:
// triangles 0..9 in the first, 10..29 in the second, each triangle 1 m wide along x.
MeshPtr StripMesh() {
    // Vertices come in pairs per x step: 2i is the bottom one, 2i + 1 the top. Triangle 9 uses 18,
    // 19 and 20, the last being the bottom vertex of the next step.
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i <= 30; ++i) {
        m->vertices.push_back({static_cast<float>(i), -1.0f, 0.0f});
        m->vertices.push_back({static_cast<float>(i), 1.0f, 0.0f});
    }
    m->subMeshes.resize(2);
    for (int t = 0; t < 30; ++t) {
        // Triangle t covers x in [t, t+1], lower-left half; front face toward -z.
        const std::uint32_t a = static_cast<std::uint32_t>(2 * t), b = a + 1, c = a + 2;
        auto& indices = m->subMeshes[t < 10 ? 0 : 1].indices;
        indices.insert(indices.end(), {a, b, c});
    }
    return m;
}

// hit.triangleIndex counts on through the whole mesh, and SubMeshOfTriangle maps it back to a
// sub-mesh. Triangles 9 and 10 sit either side of the border; 0 and 29 are the ends of the range.
TEST(PhysicsQueryMesh, TriangleIndexMapsToTheSubMeshAtTheBorder) {
    BulletWorld scene;
    ShapeDesc shape;
    shape.type = EShapeType::TriangleMesh;
    shape.mesh = StripMesh();
    ASSERT_EQ(shape.mesh->subMeshes[0].indices.size(), 30u);
    ASSERT_EQ(shape.mesh->subMeshes[1].indices.size(), 60u);
    const ColliderId strip = AddShape(scene, shape, glm::vec3(0.0f));
    struct Case {
        float x;
        int triangle;
        int subMesh;
    };
    // Each ray enters its triangle 0.2 along x, where the slanted edge is at y = 1 - 2 * 0.2 =
    // 0.6, so y = -0.5 is well inside.
    for (const Case& c : {Case{9.2f, 9, 0}, Case{10.2f, 10, 1}, Case{0.2f, 0, 0}, Case{29.2f, 29, 1}}) {
        SCOPED_TRACE(c.x);
        QueryHit hit;
        ASSERT_TRUE(PhysicsQuery::Raycast(scene, {c.x, -0.5f, -2.0f}, kForward, kUnlimited, hit));
        EXPECT_EQ(hit.collider, strip);
        EXPECT_EQ(hit.triangleIndex, c.triangle);
        EXPECT_EQ(shape.mesh->SubMeshOfTriangle(hit.triangleIndex), c.subMesh);
        // The strip is one-sided: from behind there is nothing to hit.
        EXPECT_FALSE(PhysicsQuery::Raycast(scene, {c.x, -0.5f, 2.0f}, -kForward, kUnlimited, hit));
    }
    QueryHit boxHit;
    // Stands above the strip, which ends at y = 1, so the next ray meets the box alone; a box hit
    // has no triangle and reports -1.
    AddBox(scene, {0, 5, 0}, glm::vec3(0.5f));
    ASSERT_TRUE(PhysicsQuery::Raycast(scene, {0, 5, -3}, kForward, kUnlimited, boxHit));
    EXPECT_EQ(boxHit.triangleIndex, -1);
}

// The collider's position is the terrain's low corner, so rays drop at corner plus a local offset.
// Hits are compared with HeightAt and also with the slope worked out by hand, so an error shared
// by collider and HeightAt would still show.
TEST(PhysicsQueryTerrain, RaysMeetTheHeightfieldAtTheTerrainHeight) {
    auto data = std::make_shared<TerrainData>();
    data->size = {40.0f, 10.0f, 20.0f};
    // Five samples span each side, so they are 40 / 4 = 10 apart along x. Heights are stored x
    // fastest, as fractions of size.y: 0.1 * 10 = 1 m of rise per step.
    data->heightmapResolution = 5;
    // Rising along x: height = x / 40 * 4 metres, a plane, so every triangulation agrees.
    for (int z = 0; z < 5; ++z)
        for (int x = 0; x < 5; ++x)
            data->heights.push_back(0.1f * static_cast<float>(x));
    BulletWorld scene;
    ShapeDesc shape;
    shape.type = EShapeType::Terrain;
    shape.terrain = data;
    const glm::vec3 corner(-10.0f, 1.0f, 5.0f);
    const ColliderId terrain = AddShape(scene, shape, corner);
    // The vec2 holds local x and z. At x = 3 the ground is 0.3 above the corner's y of 1, so the
    // hit is at 1.3.
    for (const glm::vec2 local : {glm::vec2(3.0f, 4.0f), glm::vec2(25.0f, 17.0f), glm::vec2(39.0f, 1.0f)}) {
        SCOPED_TRACE(local.x);
        QueryHit hit;
        ASSERT_TRUE(
            PhysicsQuery::Raycast(scene, corner + glm::vec3(local.x, 50.0f, local.y), {0, -1, 0}, kUnlimited, hit));
        EXPECT_EQ(hit.collider, terrain);
        EXPECT_NEAR(hit.point.y, corner.y + data->HeightAt(local.x, local.y), 1e-3f);
        EXPECT_NEAR(hit.point.y, corner.y + local.x * 0.1f, 1e-3f);
    }
    QueryHit miss;
    EXPECT_FALSE(PhysicsQuery::Raycast(scene, corner + glm::vec3(45.0f, 50.0f, 5.0f), {0, -1, 0}, kUnlimited, miss));
}

// Puts unusable shapes in the scene and passes unusable arguments to the queries. A collider whose
// shape cannot be built still has a live id, with hasShape false, and the good box at z = 5 must
// still be found at the end.
TEST(PhysicsQueryBadInput, DegenerateDirectionsLengthsAndDataFindNothingAndDoNotCrash) {
    BulletWorld scene;
    AddBox(scene, {0, 0, 5}, glm::vec3(0.5f));
    ShapeDesc empty;
    empty.type = EShapeType::TriangleMesh;
    empty.mesh = std::make_shared<Mesh>();
    const ColliderId shapeless = AddShape(scene, empty, glm::vec3(0.0f, 0.0f, 2.0f));
    EXPECT_FALSE(scene.ReadCollider(shapeless).value().hasShape);
    ShapeDesc broken;
    broken.type = EShapeType::TriangleMesh;
    broken.mesh = test::CubeMesh(0.5f);
    // CubeMesh has 8 vertices and 36 indices, so this spoils the second triangle and the next line
    // leaves a 37th index over. hasShape stays true: bad indices do not discard the whole mesh.
    broken.mesh->subMeshes[0].indices[3] = 999;     // out of range
    broken.mesh->subMeshes[0].indices.push_back(1); // partial triangle
    EXPECT_TRUE(scene.ReadCollider(AddShape(scene, broken, glm::vec3(0.0f, 3.0f, 5.0f))).value().hasShape);
    ShapeDesc flat;
    flat.type = EShapeType::Terrain;
    flat.terrain = std::make_shared<TerrainData>();
    flat.terrain->heightmapResolution = 1;
    EXPECT_FALSE(scene.ReadCollider(AddShape(scene, flat, glm::vec3(0.0f))).value().hasShape);
    const float nan = std::nanf("");
    // The returned id is not checked; what matters is that the queries below still answer as
    // expected with this collider present.
    AddBox(scene, {nan, 0, 0}, {-1, 0, nan});

    QueryHit hit;
    const glm::vec3 o(0.0f);
    // The failing calls share one QueryHit, so the check after them shows that none left a
    // collider in it. That check must precede the successful cast.
    EXPECT_FALSE(PhysicsQuery::Raycast(scene, o, glm::vec3(0.0f), kUnlimited, hit));
    EXPECT_FALSE(PhysicsQuery::Raycast(scene, o, glm::vec3(nan, 0, 1), kUnlimited, hit));
    EXPECT_FALSE(PhysicsQuery::Raycast(scene, o, kForward, 0.0f, hit));
    EXPECT_FALSE(PhysicsQuery::Raycast(scene, o, kForward, -3.0f, hit));
    EXPECT_FALSE(PhysicsQuery::Raycast(scene, glm::vec3(nan), kForward, kUnlimited, hit));
    EXPECT_TRUE(PhysicsQuery::RaycastAll(scene, o, glm::vec3(0.0f), kUnlimited).empty());
    EXPECT_FALSE(PhysicsQuery::SphereCast(scene, o, 0.5f, glm::vec3(0.0f), kUnlimited, hit));
    EXPECT_FALSE(hit.collider);
    // A zero-radius sphere cast still works, as a thin one.
    EXPECT_TRUE(PhysicsQuery::SphereCast(scene, o, 0.0f, kForward, kUnlimited, hit));
    EXPECT_FALSE(PhysicsQuery::CheckBox(scene, glm::vec3(nan), glm::vec3(1.0f), glm::quat(1, 0, 0, 0)));
    // Negative half-extents and a zero-length quaternion still give an overlap at the box's own
    // centre, unlike the NaN centre above.
    EXPECT_TRUE(PhysicsQuery::CheckBox(scene, {0, 0, 5}, glm::vec3(-1.0f), glm::quat(0, 0, 0, 0)));
}

} // namespace
} // namespace fen
