// Hits at exactly the same distance come in a fixed order, whatever order the broadphase
// visits them in: a solid collider before a trigger, then the one created first. Overlaps
// list colliders in the order they were created.
#include "PhysicsTestWorld.h"

#include "platform/physics/PhysicsQuery.h"

#include <gtest/gtest.h>

#include <vector>

namespace fen {
namespace {

using test::AddBox;
using test::AddShape;

const glm::vec3 kForward(0.0f, 0.0f, 1.0f);
const QueryFilter kWithTriggers{kAllLayers, EQueryTriggerInteraction::Collide, {}};

enum class Kind { Solid, Trigger, Mesh };

ColliderId AddTwin(BulletWorld& scene, Kind kind, const glm::vec3& at) {
    if (kind != Kind::Mesh)
        return AddBox(scene, at, glm::vec3(0.5f), 0, kind == Kind::Trigger);
    ShapeDesc mesh;
    mesh.type = EShapeType::TriangleMesh;
    mesh.mesh = test::CubeMesh(0.5f);
    return AddShape(scene, mesh, at);
}

// Twins in the same place, made in the order given, among other colliders made before and
// after them so that the broadphase's trees are shaped differently from case to case.
struct Twins {
    BulletWorld scene;
    std::vector<ColliderId> twins;
    Twins(const std::vector<Kind>& kinds, int before, int after, const glm::vec3& at) {
        for (int i = 0; i < before; ++i)
            AddBox(scene, {3.0f * static_cast<float>(i % 7) - 9.0f, 4.0f, 2.0f * static_cast<float>(i / 7)},
                   glm::vec3(0.4f));
        for (Kind k : kinds)
            twins.push_back(AddTwin(scene, k, at));
        for (int i = 0; i < after; ++i)
            AddBox(scene, {-4.0f, 3.0f * static_cast<float>(i % 5), 2.0f * static_cast<float>(i / 5)}, glm::vec3(0.3f));
    }
};

TEST(PhysicsQueryTies, TheNearestOfHitsAtTheSameDistanceIsASolidOneThenTheFirstMade) {
    struct Case {
        const char* what;
        std::vector<Kind> kinds;
        // Index into the twins: the hit a ray and a sphere cast report.
        int first;
        // The order RaycastAll lists them in.
        std::vector<int> all;
    };
    const Case cases[] = {
        {"two solids: the first made", {Kind::Solid, Kind::Solid}, 0, {0, 1}},
        {"three solids: the first made", {Kind::Solid, Kind::Solid, Kind::Solid}, 0, {0, 1, 2}},
        {"a trigger made first, then a solid: the solid", {Kind::Trigger, Kind::Solid}, 1, {1, 0}},
        {"a solid made first, then a trigger: the solid", {Kind::Solid, Kind::Trigger}, 0, {0, 1}},
        {"two triggers around a solid", {Kind::Trigger, Kind::Solid, Kind::Trigger}, 1, {1, 0, 2}},
        {"two meshes: the first made", {Kind::Mesh, Kind::Mesh}, 0, {0, 1}},
    };
    for (const Case& c : cases)
        for (int before : {0, 1, 9, 40})
            for (int after : {0, 3, 25}) {
                SCOPED_TRACE(testing::Message() << c.what << ", " << before << " made before, " << after << " after");
                const glm::vec3 at(0.0f, 0.0f, 5.0f);
                Twins w(c.kinds, before, after, at);
                QueryHit hit;
                ASSERT_TRUE(PhysicsQuery::Raycast(w.scene, glm::vec3(0.0f), kForward, 20.0f, hit, kWithTriggers));
                EXPECT_EQ(hit.collider, w.twins[static_cast<size_t>(c.first)]);
                EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
                const std::vector<QueryHit> all =
                    PhysicsQuery::RaycastAll(w.scene, glm::vec3(0.0f), kForward, 20.0f, kWithTriggers);
                ASSERT_EQ(all.size(), c.all.size());
                for (size_t i = 0; i < all.size(); ++i)
                    EXPECT_EQ(all[i].collider, w.twins[static_cast<size_t>(c.all[i])]) << "place " << i;
                if (c.kinds.front() != Kind::Mesh) {
                    ASSERT_TRUE(
                        PhysicsQuery::SphereCast(w.scene, {0, 0, -2}, 0.25f, kForward, 20.0f, hit, kWithTriggers));
                    EXPECT_EQ(hit.collider, w.twins[static_cast<size_t>(c.first)]) << "sphere cast";
                }
            }
}

TEST(PhysicsQueryTies, TheOrderStaysWhenCollidersMoveAndASlotIsMadeAgain) {
    Twins w({Kind::Solid, Kind::Solid, Kind::Solid}, 12, 12, {30.0f, 0.0f, 5.0f});
    // Moved in the reverse order they were made, each to where the ray looks.
    for (size_t i = w.twins.size(); i-- > 0;)
        w.scene.SetColliderPose(w.twins[i], {0, 0, 5}, glm::quat(1, 0, 0, 0));
    w.scene.Step(0.02f);
    QueryHit hit;
    ASSERT_TRUE(PhysicsQuery::Raycast(w.scene, glm::vec3(0.0f), kForward, 20.0f, hit));
    EXPECT_EQ(hit.collider, w.twins[0]);
    // The first goes; a new twin made in its freed slot comes after the two still there.
    w.scene.DestroyCollider(w.twins[0]);
    const ColliderId again = AddTwin(w.scene, Kind::Solid, {0, 0, 5});
    ASSERT_TRUE(PhysicsQuery::Raycast(w.scene, glm::vec3(0.0f), kForward, 20.0f, hit));
    EXPECT_EQ(hit.collider, w.twins[1]);
    const std::vector<QueryHit> all = PhysicsQuery::RaycastAll(w.scene, glm::vec3(0.0f), kForward, 20.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].collider, w.twins[1]);
    EXPECT_EQ(all[1].collider, w.twins[2]);
    EXPECT_EQ(all[2].collider, again);
    EXPECT_LT(w.scene.CreationOrder(w.twins[2]), w.scene.CreationOrder(again));
    EXPECT_EQ(w.scene.CreationOrder(w.twins[0]), 0u) << "gone";
}

TEST(PhysicsQueryTies, OverlapsListCollidersInTheOrderTheyWereMade) {
    Twins w({Kind::Solid, Kind::Trigger, Kind::Solid, Kind::Mesh}, 20, 20, {0.0f, 0.0f, 5.0f});
    // The last made moves away and back: a new place in the broadphase, the same order.
    w.scene.SetColliderPose(w.twins.back(), {50, 0, 0}, glm::quat(1, 0, 0, 0));
    w.scene.Step(0.02f);
    w.scene.SetColliderPose(w.twins.back(), {0, 0, 5}, glm::quat(1, 0, 0, 0));
    w.scene.Step(0.02f);
    // Probes reaching past the twins' faces, so the hollow mesh is touched too.
    EXPECT_EQ(PhysicsQuery::OverlapBox(w.scene, {0, 0, 5}, glm::vec3(0.6f), glm::quat(1, 0, 0, 0), kWithTriggers),
              w.twins);
    EXPECT_EQ(PhysicsQuery::OverlapSphere(w.scene, {0, 0, 5}, 0.75f, kWithTriggers), w.twins);
}

} // namespace
} // namespace fen
