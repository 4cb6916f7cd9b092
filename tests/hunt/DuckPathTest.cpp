/*
 * Checks how a path turns its child objects into waypoints and how a duck then follows them, gets
 * hit and dies. The path tests load small JSON scenes and look at the lists that RebuildWaypoints
 * fills. The flight tests build a hunt, take one duck, put it at a known spot on path P0 and step
 * the engine with chosen frame lengths, so the expected numbers can be worked out by hand. Place
 * must come before the step, since it overrides the path and waypoint the duck had.
 */
#include "HuntFixture.h"

#include "hunt/GetPath.h"
#include "hunt/HuntGuides.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/render/RenderTypes.h"

#include <cmath>

namespace hunt::test {
namespace {

class DuckPathTest : public HuntFixture {
protected:
    editFollowPath* PathOf(const std::string& path) { return Find(path)->GetComponent<editFollowPath>(); }
    // A waypoint whose object no longer exists is listed as <gone>, so a comparison fails with a
    // readable name and no null pointer is followed.
    std::vector<std::string> WaypointNames(const editFollowPath& path) {
        std::vector<std::string> names;
        for (const auto& t : path.path_objs)
            names.push_back(t.Get() ? t.Get()->gameObject().name() : "<gone>");
        return names;
    }
};

// Off is inactive and takes its whole branch with it: Under is left out although its own flag is
// on. C comes before D because a child's children are visited before its next sibling.
TEST_F(DuckPathTest, RebuildVisitsActiveChildrenDepthFirst) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Path", "components": [{"type": "editFollowPath"}], "children": [
        {"name": "A"}, {"name": "B", "children": [{"name": "C"}, {"name": "Off", "active": false, "children": [{"name": "Under"}]}]},
        {"name": "D"}]}]})"));
    editFollowPath* path = PathOf("Path");
    path->RebuildWaypoints();
    EXPECT_EQ(WaypointNames(*path), (std::vector<std::string>{"A", "B", "C", "D"}));
    // theArray starts with the path's own transform, so it is one longer than path_objs: 5 against
    // 4.
    ASSERT_EQ(path->theArray.size(), 5u);
    EXPECT_EQ(path->theArray[0].Get(), &Find("Path")->transform());

    // A child switched on in play is not a waypoint until the next rebuild.
    Find("Path/B/Off")->SetActive(true);
    EXPECT_EQ(path->path_objs.size(), 4u);
}

// Nothing under the switched-off parent is active in the scene, so the rebuild has to go by the
// children's own flags; otherwise this list would be empty.
TEST_F(DuckPathTest, PathsUnderAnInactiveCollectionStillRebuild) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Paths", "active": false, "children": [
        {"name": "Path", "components": [{"type": "editFollowPath"}], "children": [{"name": "A"}, {"name": "B"}]}]}]})"));
    editFollowPath* path = Find("Paths")->GetComponentInChildren<editFollowPath>(true);
    path->RebuildWaypoints();
    EXPECT_EQ(WaypointNames(*path), (std::vector<std::string>{"A", "B"}));
}

TEST_F(DuckPathTest, GuidesDrawSegmentsAndSpheresFromTheSecondWaypoint) {
    ASSERT_TRUE(
        LoadScene(R"({"objects": [{"name": "Path", "components": [{"type": "editFollowPath", "raycolor": [1, 0, 0, 1]}],
        "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [1, 0, 0]}, {"name": "C", "position": [1, 2, 0]}]}]})"));
    editFollowPath* path = PathOf("Path");
    path->RebuildWaypoints();
    HuntGuides guides;
    path->DrawGuides(guides);
    ASSERT_EQ(guides.lines.size(), 2u);
    ASSERT_EQ(guides.spheres.size(), 2u);
    EXPECT_EQ(guides.lines[1].from, glm::vec3(1, 0, 0));
    EXPECT_EQ(guides.lines[1].to, glm::vec3(1, 2, 0));
    EXPECT_EQ(guides.spheres[0].centre, glm::vec3(1, 0, 0));
    EXPECT_EQ(guides.spheres[1].centre, glm::vec3(1, 2, 0));
    EXPECT_FLOAT_EQ(guides.spheres[0].radius, 0.3f);
    EXPECT_EQ(guides.lines[0].color, fen::Color(1, 0, 0, 1));
}

// With a single entry there is nothing to choose between, so the position can be compared exactly.
// The 45 degree turn shows that only the position is taken over and the object keeps its own
// rotation.
TEST_F(DuckPathTest, GetPathWithOneEntryMovesOntoIt) {
    ASSERT_TRUE(LoadScene(R"({"objects": [{"name": "Spot", "position": [3, 4, 5]},
        {"name": "Thing", "rotation": [0, 45, 0], "components": [{"type": "GetPath", "allPath": ["@Spot"]}]}]})"));
    const glm::quat before = Find("Thing")->transform().rotation();
    Step();
    EXPECT_EQ(Find("Thing")->transform().position(), glm::vec3(3, 4, 5));
    EXPECT_FLOAT_EQ(fen::Rot::Angle(Find("Thing")->transform().rotation(), before), 0.0f);
}

// One path P0: A (0, 5, 0), B (10, 5, 0), C (10, 5, 10); a hand-made duck on it.
class DuckFlightTest : public HuntFixture {
protected:
    // The steps of zero length let the scene and then the duck start up without any time passing.
    // The animator is added before the duck's first step, and the animated test depends on the
    // duck having picked it up by then.
    void SetUp() override {
        fen::RegisterRenderTypes();
        HuntSetup setup;
        setup.areas[0].paths = paths;
        setup.areas[0].levels = {0};
        ASSERT_TRUE(LoadHunt(setup));
        Step(1, 0.0f);
        fen::GameObject* go = engine->Instantiate(*duck);
        if (withAnimator)
            go->AddComponent<fen::Animator>()->controller("Duck");
        me = go->GetComponent<MoveOnPointScript>();
        Step(1, 0.0f);
        ASSERT_NE(me->pathToFollow.Get(), nullptr);
    }
    // Replaces whatever path the duck had with P0, whose coordinates the tests know. The rotation
    // is left alone, so a test that needs a certain one sets it after this call.
    void Place(const glm::vec3& p, int waypoint, float speed) {
        me->pathToFollow = PathOf("Area0/Paths/P0");
        me->currentWayPointID = waypoint;
        me->speed = speed;
        me->transform().position(p);
    }
    editFollowPath* PathOf(const std::string& path) { return Find(path)->GetComponent<editFollowPath>(); }
    glm::vec3 Waypoint(const char* name) { return Find(std::string("Area0/Paths/P0/") + name)->transform().position(); }

    int paths = 1;
    bool withAnimator = false;
    MoveOnPointScript* me = nullptr;
};

// One frame of flight in a straight line along X; both distances are measured to waypoint A.
struct MoveCase {
    const char* name;
    float distance, speed, dt;
    float distanceAfter;
    int waypointAfter;
};

TEST_F(DuckFlightTest, MovesTowardItsWaypointAndAdvancesOnTheDistanceBeforeTheMove) {
    const MoveCase cases[] = {
        {"half a second", 5.0f, 2.0f, 0.5f, 4.0f, 0},          {"long frame lands exactly", 5.0f, 2.0f, 3.0f, 0.0f, 0},
        {"at the reach distance", 1.0f, 0.5f, 0.1f, 0.95f, 1}, {"just beyond it", 1.01f, 0.5f, 0.1f, 0.96f, 0},
        {"standing still", 3.0f, 0.0f, 0.5f, 3.0f, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Place(Waypoint("A") - glm::vec3(c.distance, 0, 0), 0, c.speed);
        Step(1, c.dt);
        EXPECT_NEAR(fen::Vec::Distance(me->transform().position(), Waypoint("A")), c.distanceAfter, 1e-4f);
        EXPECT_EQ(me->currentWayPointID, c.waypointAfter);
    }
}

TEST_F(DuckFlightTest, TurnsTowardTheWaypointEvenWithoutSpeed) {
    // Waypoint A lies along +X of the duck: the look rotation is Euler(0, 90, 0).
    Place(Waypoint("A") - glm::vec3(5, 0, 0), 0, 0.0f);
    me->transform().rotation(fen::Rot::Identity());
    Step(1, 0.1f);
    const float halfway = fen::Rot::Angle(me->transform().rotation(), fen::Rot::Euler(0, 90, 0));
    EXPECT_NEAR(halfway, 45.0f, 0.1f);
    Step(1, 0.2f);
    EXPECT_NEAR(fen::Rot::Angle(me->transform().rotation(), fen::Rot::Euler(0, 90, 0)), 0.0f, 0.05f);
}

// On the waypoint itself there is no direction to look in, and the duck is expected to turn to
// identity. The 0.5 s frame is long enough for the full 90 degrees, and a distance of zero also
// counts as reached, so the index moves on.
TEST_F(DuckFlightTest, OnItsWaypointTheDuckTurnsToTheNeutralRotation) {
    Place(Waypoint("A"), 0, 2.0f);
    me->transform().rotation(fen::Rot::Euler(0, 90, 0));
    Step(1, 0.5f);
    EXPECT_NEAR(fen::Rot::Angle(me->transform().rotation(), fen::Rot::Identity()), 0.0f, 0.05f);
    EXPECT_EQ(me->currentWayPointID, 1);
}

// The 30 frames have a real length, so only the time scale can hold the duck still. The position
// is compared exactly: even a tiny drift fails.
TEST_F(DuckFlightTest, NothingMovesOrTurnsAtTimeScaleZero) {
    Place(Waypoint("A") - glm::vec3(5, 0, 0), 0, 2.0f);
    fen::Time::timeScale(0.0f);
    const glm::quat before = me->transform().rotation();
    Step(30, 1.0f / 60.0f);
    EXPECT_EQ(me->transform().position(), Waypoint("A") - glm::vec3(5, 0, 0));
    EXPECT_FLOAT_EQ(fen::Rot::Angle(me->transform().rotation(), before), 0.0f);
}

// The duck must read the waypoint's position as it is now. From (10, 5, -4) toward (10, 9, 0), one
// unit of travel is split evenly between up and forward, so y ends near 5.71; on the old line it
// would stay at 5.
TEST_F(DuckFlightTest, AMovedWaypointBendsThePath) {
    Place(Waypoint("B") - glm::vec3(0, 0, 4), 1, 1.0f);
    Find("Area0/Paths/P0/B")->transform().position(glm::vec3(10, 9, 0));
    Step(1, 1.0f);
    // Heading up toward B's new place, not along the old line.
    EXPECT_GT(me->transform().position().y, 5.5f);
}

class DuckFlightAnimatedTest : public DuckFlightTest {
protected:
    // Set in the constructor because the base SetUp reads both values, and the test framework
    // calls SetUp only after construction.
    DuckFlightAnimatedTest() {
        paths = 2;
        withAnimator = true;
    }
};

TEST_F(DuckFlightAnimatedTest, AfterTheLastWaypointANewPathDrivesTheAnimatorAtOnce) {
    fen::Animator* animator = me->GetComponent<fen::Animator>();
    ASSERT_EQ(me->myAnimator.Get(), animator);
    // The next path may be either of the two, so the step is repeated and the expected values are
    // read from whichever path the duck took. The animator has to match within the same step.
    for (int run = 0; run < 8; ++run) {
        SCOPED_TRACE(run);
        Place(Waypoint("C"), 2, 1.0f);
        Step(1, 0.1f);
        EXPECT_EQ(me->currentWayPointID, 0);
        editFollowPath* now = me->pathToFollow.Get();
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(animator->GetBool("isflying"), now->isFlyingPath);
        EXPECT_EQ(animator->GetBool("isSwiming"), now->isSwimingPath);
        EXPECT_EQ(animator->GetBool("isWalking"), now->isLandingDown);
    }
}

// Each hit leaves its own copy at the duck's position, as a root object and not as a child of the
// duck. The 50 coins stored beforehand show that the reward of 100 is added to the saved sum,
// giving 150, and does not replace it.
TEST_F(DuckFlightTest, HitsSpawnTheEffectEachTimeAndDeathCountsOnce) {
    me->particals.name = "Puff";
    me->particals.asset = fen::Template::FromJson("Puff", nlohmann::json::parse(R"({"name": "Puff"})"));
    Place(glm::vec3(2, 3, 4), 0, 0.0f);
    me->OnDuckGotHit();
    me->OnDuckGotHit();
    int puffs = 0;
    for (fen::GameObject* root : engine->RootObjects())
        if (root->name() == "Puff") {
            ++puffs;
            EXPECT_EQ(root->transform().position(), glm::vec3(2, 3, 4));
        }
    EXPECT_EQ(puffs, 2);

    fen::Prefs::SetInt("Coins", 50);
    me->OnDuckDeath();
    EXPECT_FALSE(me->gameObject().activeSelf());
    EXPECT_EQ(hud()->KillCount(), 1);
    EXPECT_EQ(hud()->CoinCount(), 100);
    EXPECT_EQ(fen::Prefs::GetInt("Coins"), 150);
}

// Each hit leaves one effect copy; it goes once its particles are gone and the hit sound
// has ended, so a level does not collect one object per hit.
TEST_F(DuckFlightTest, EachHitEffectIsRemovedWhenItsParticlesAndSoundHaveEnded) {
    struct Case {
        const char* what;
        const char* effect;
        float clipSeconds;
        float alive, gone; // seconds after the hit: still there, removed
    };
    const Case cases[] = {
        {"particles 0.6 s of bursts + 0.9 s of lifetime outlast a 0.5 s sound: gone after 1.5 s",
         R"({"type": "ParticleSystem", "duration": 0.6, "loop": false, "startLifetime": 0.9})", 0.5f, 1.4f, 1.6f},
        {"a 2.5 s sound outlasts 0.2 + 0.3 s of particles: gone after 2.5 s",
         R"({"type": "ParticleSystem", "duration": 0.2, "loop": false, "startLifetime": 0.3})", 2.5f, 2.4f, 2.6f},
        {"no particle system, no sound: gone at the end of the frame", "", 0.0f, 0.0f, 0.02f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string components = *c.effect ? std::string("[") + c.effect + "]" : "[]";
        me->particals.name = "Puff";
        me->particals.asset = fen::Template::FromJson(
            "Puff", nlohmann::json::parse(R"({"name": "Puff", "components": )" + components + "}"));
        // If the template failed to load, no copy would ever appear and the final count of zero
        // would pass for the wrong reason.
        ASSERT_NE(me->particals.get(), nullptr);
        me->duckDeat.name = "Quack";
        // The same duck serves every case, so the sound of the case before has to be cleared or it
        // would lengthen this one.
        me->duckDeat.asset = nullptr;
        if (c.clipSeconds > 0.0f)
            me->duckDeat.asset = std::const_pointer_cast<fen::AudioClip>(fen::AudioClip::FromSamples(
                "Quack", std::vector<float>(static_cast<size_t>(c.clipSeconds * 8000), 0.0f), 1, 8000));
        Place(glm::vec3(2, 3, 4), 0, 0.0f);
        me->OnDuckGotHit();
        auto puffs = [&] {
            int n = 0;
            for (fen::GameObject* root : engine->RootObjects())
                n += root->name() == "Puff";
            return n;
        };
        // Rounded because 1.4 / 0.02 in floats may fall just under 70, and cutting off the
        // fraction would then lose a step. The last case has zero steps here, so only the removal
        // is checked.
        const int steps = static_cast<int>(std::lround(c.alive / 0.02f));
        if (steps > 0) {
            Step(steps, 0.02f);
            EXPECT_EQ(puffs(), 1) << "still there after " << c.alive << " s";
        }
        // Steps only the rest of the time: 70 steps and then 10 more make 1.6 s in the first case.
        // The count must be back at zero before the next case starts.
        Step(static_cast<int>(std::lround((c.gone - c.alive) / 0.02f)), 0.02f);
        EXPECT_EQ(puffs(), 0) << "removed by " << c.gone << " s";
    }
}

TEST_F(DuckFlightTest, ALoopingHitEffectIsLeftInPlace) {
    me->particals.name = "Smoke";
    me->particals.asset = fen::Template::FromJson(
        "Smoke",
        nlohmann::json::parse(R"({"name": "Smoke", "components": [{"type": "ParticleSystem", "loop": true}]})"));
    ASSERT_NE(me->particals.get(), nullptr);
    me->OnDuckGotHit();
    // 6 s in all, well past the longest effect in the table above.
    Step(300, 0.02f);
    EXPECT_NE(Find("Smoke"), nullptr) << "a looping effect never ends by itself";
}

} // namespace
} // namespace hunt::test
