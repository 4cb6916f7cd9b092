/*
 * Exercises Debris: on waking, the pieces get one outward push, and after a lifetime their
 * colliders go off, then the whole object leaves. Two tests build a root by hand with MakeRoot and
 * Piece while it is inactive, because waking it starts both the push and the countdown. The pooled
 * test takes a copy from a JSON template instead and follows it back into its pool. The timing
 * checks count frames of kDt, so the steps before each of them must add up to its moment.
 */
#include "kit/utils/KitFixture.h"

#include "kit/props/Debris.h"
#include "kit/props/KitPropsTypes.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace Korvane::test::props {
namespace {

// 1/64 is exact in binary, so frame times add up without rounding and a count of frames lands
// exactly on a lifetime: 64 frames are 1 s.
constexpr float kDt = 1.0f / 64.0f;

class DebrisTest : public KitFixture {
protected:
    DebrisTest() {
        fen::RegisterPhysicsTypes();
        RegisterKitPropsTypes();
    }
    // The time scale is static state that outlives the fixture; without this reset a test that
    // ends at scale 0 would halt time for the tests after it.
    ~DebrisTest() override { fen::Time::timeScale(1.0f); }

    // The debris root at the origin, inactive until the test wakes it.
    void MakeRoot() {
        root = Create("Crate_Debris");
        root->SetActive(false);
        debris = root->AddComponent<Debris>();
    }
    // Gravity is off so that the speed a test reads comes from the push alone. With body false the
    // mass and kinematic arguments go unused and the piece has only a collider.
    fen::GameObject* Piece(const std::string& name, glm::vec3 at, float mass, bool body = true,
                           bool kinematic = false) {
        fen::GameObject* go = Create(name, &root->transform());
        go->transform().localPosition(at);
        go->AddComponent<fen::BoxCollider>()->size({0.2f, 0.2f, 0.2f});
        if (body) {
            auto* rb = go->AddComponent<fen::Rigidbody>();
            rb->mass(mass);
            rb->useGravity(false);
            rb->isKinematic(kinematic);
        }
        return go;
    }
    static fen::Rigidbody* Body(fen::GameObject* go) { return go->GetComponent<fen::Rigidbody>(); }
    static bool Solid(fen::GameObject* go) { return go->GetComponent<fen::BoxCollider>()->enabled(); }

    fen::GameObject* root = nullptr;
    Debris* debris = nullptr;
};

// The 0.5 row is the one that proves the threshold: dividing by the mass there would give 7
// instead of 3.5. At mass 1 both ways give 3.5.
TEST_F(DebrisTest, StrengthByMassTable) {
    struct Case {
        float mass;
        float strength;
    };
    // force 2 * 1.75 = 3.5, divided by the mass only above 1.
    const Case cases[] = {{0.5f, 3.5f}, {1.0f, 3.5f}, {2.0f, 1.75f}, {10.0f, 0.35f}};
    for (const Case& c : cases)
        EXPECT_NEAR(Debris::ImpulseStrength(2.0f, c.mass), c.strength, 1e-6f) << c.mass;
}

TEST_F(DebrisTest, LoosePiecesFlyOutWithinTheirRanges) {
    MakeRoot();
    fen::GameObject* light = Piece("Light", {1.0f, 0.0f, 0.0f}, 0.5f);
    fen::GameObject* heavy = Piece("Heavy", {0.0f, 0.0f, 2.0f}, 2.0f);
    fen::GameObject* far = Piece("Far", {6.0f, 0.0f, 0.0f}, 1.0f);
    fen::GameObject* pinned = Piece("Pinned", {-1.0f, 0.0f, 0.0f}, 1.0f, true, true);
    Piece("Loose", {0.0f, 0.0f, -1.0f}, 1.0f, false);
    Step(1, kDt);
    // A leftover fall faster than the 7 m/s the light piece can gain. The later check for an
    // upward velocity holds only if waking clears this one first.
    Body(light)->velocity({0.0f, -10.0f, 0.0f});

    root->SetActive(true);
    // No frame has run since SetActive, so the move under the holder happens within the activation
    // itself.
    EXPECT_EQ(root->transform().parent()->gameObject().name(), Utils::LevelCache::HolderName);
    Step(1, kDt);
    for (fen::GameObject* go : {light, heavy, far}) {
        fen::Rigidbody* rb = Body(go);
        const float v = rb->angularDrag();
        EXPECT_GE(v, 0.0f) << go->name();
        EXPECT_LE(v, 1.0f) << go->name();
        const glm::vec3 w = rb->angularVelocity();
        EXPECT_NEAR(w.x, w.y, 1e-4f) << go->name();
        EXPECT_NEAR(w.y, w.z, 1e-4f) << go->name();
        EXPECT_LE(w.x, v + 1e-4f) << go->name() << ": the spin starts at the drag's value and slows";
    }

    struct Case {
        fen::GameObject* piece;
        // Speed change: strength / mass at most, less with the distance.
        float most;
        float least;
    };
    // Light gets 3.5 / 0.5 = 7 at most and must keep 4.2 from 1 m away; heavy gets 1.75 / 2 =
    // 0.875 and must keep about 0.31 from 2 m.
    const Case cases[] = {{light, 3.5f / 0.5f, 3.5f / 0.5f * 0.6f}, {heavy, 1.75f / 2.0f, 1.75f / 2.0f * 0.35f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece->name());
        const glm::vec3 v = Body(c.piece)->velocity();
        EXPECT_LE(glm::length(v), c.most + 1e-4f);
        EXPECT_GE(glm::length(v), c.least);
        // The root stood at the origin, so a piece's position doubles as its outward direction.
        EXPECT_GT(glm::dot(v, c.piece->transform().position()), 0.0f) << "away from the centre";
        EXPECT_GT(v.y, 0.0f) << "lifted by the lowered centre";
    }
    EXPECT_NEAR(glm::length(Body(far)->velocity()), 0.0f, 1e-5f) << "outside the radius";
    EXPECT_NEAR(glm::length(pinned->transform().position() - glm::vec3(-1.0f, 0.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(DebrisTest, CollidersGoOffAfterTheLifetimeThenThePooledCopyReturns) {
    fen::TemplateRef tpl;
    tpl.name = "TestDebris";
    tpl.asset = fen::Template::FromJson("TestDebris", nlohmann::json::parse(R"({
        "name": "Bottle_Debris", "components": [{"type": "Debris", "lifetime": 7}],
        "children": [
          {"name": "Shard", "position": [0.5, 0, 0], "components": [
            {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}, {"type": "Rigidbody", "mass": 0.2, "useGravity": false}]},
          {"name": "Neck", "position": [0, 0, 0.5], "components": [
            {"type": "BoxCollider", "size": [0.1, 0.1, 0.1]}, {"type": "Rigidbody", "isKinematic": true}]}]})"));
    ASSERT_TRUE(tpl.asset);
    fen::GameObject* copy = engine->Take(*tpl.asset, {0.0f, 1.0f, 0.0f}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ASSERT_NE(copy, nullptr);
    // The handle reads empty once the copy has gone back, although the pool still keeps the
    // object; a raw pointer could not show that.
    fen::Handle<fen::GameObject> handle = copy;
    std::vector<fen::BoxCollider*> colliders = copy->GetComponentsInChildren<fen::BoxCollider>();
    ASSERT_EQ(colliders.size(), 2u);

    // 7 s are 448 frames of 1/64 s.
    Step(447, kDt);
    for (fen::BoxCollider* c : colliders)
        EXPECT_TRUE(c->enabled());
    Step(1, kDt);
    for (fen::BoxCollider* c : colliders)
        EXPECT_FALSE(c->enabled()) << "kinematic or not, every collider goes off";
    // 47 frames are 0.734 s and the two after them make 0.766 s, which brackets the 48 frames of
    // 0.75 s.
    Step(47, kDt);
    EXPECT_TRUE(handle) << "still falling";
    Step(2, kDt);
    EXPECT_FALSE(handle) << "0.75 s later it is gone";
    EXPECT_EQ(engine->pools().CountsOf(*tpl.asset).kept, 1u) << "back in its pool";
}

TEST_F(DebrisTest, HaltedTimeKeepsThePiecesSolid) {
    MakeRoot();
    fen::GameObject* piece = Piece("Shard", {1.0f, 0.0f, 0.0f}, 1.0f);
    debris->lifetime = 1.0f;
    root->SetActive(true);
    fen::Time::timeScale(0.0f);
    // 200 frames would be 3.125 s, over three lifetimes, so the countdown must run on scaled time.
    Step(200, kDt);
    EXPECT_TRUE(Solid(piece));
    fen::Time::timeScale(1.0f);
    // 70 frames pass the 64 of the lifetime but stop short of the further 0.75 s, while the piece
    // can still be read.
    Step(70, kDt);
    EXPECT_FALSE(Solid(piece));
}

} // namespace
} // namespace Korvane::test::props
