/*
 * Checks how the controller turns the selected area and level into ducks, a kill target, active
 * paths and a placed player, and what it reports when the selection cannot be played. Tables run
 * each case in a new engine: Fresh(), then the setup and selection, then LoadHunt, then a step
 * that lets the controller act. The results are read from the live scene, the HUD's kill target
 * and the captured log.
 */
#include "HuntFixture.h"

#include "hunt/HuntGuides.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/math/Rotation.h"

namespace hunt::test {
namespace {

class MainControllerTest : public HuntFixture {};

// The spawn count rounds up while the target drops the fraction: 2.5 gives three ducks but asks
// for two kills.
struct SpawnCase {
    const char* name;
    float numberOfDucks;
    int spawned;
    int target;
};

TEST_F(MainControllerTest, SpawnsTheLevelsDucksWithTheTruncatedTarget) {
    const SpawnCase cases[] = {
        {"five", 5.0f, 5, 5},
        {"none", 0.0f, 0, 0},
        {"fractional", 2.5f, 3, 2},
    };
    for (const SpawnCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        HuntSetup setup;
        // The reset selection is area 0, level 0, so this single level is the one played.
        setup.areas[0].levels = {c.numberOfDucks};
        ASSERT_TRUE(LoadHunt(setup));
        Step();
        EXPECT_EQ(static_cast<int>(ducks().size()), c.spawned);
        EXPECT_EQ(hud()->KillTarget(), c.target);
    }
}

// The limits are worked out by hand from the anchor: for the offset box x is 10 ± 8/2, so 6 to 14,
// y is 0 to 4, and z is 20 ± 6/2, so 17 to 23.
struct BoxCase {
    const char* name;
    glm::vec3 anchor;
    float length, height, width;
    glm::vec3 lo, hi;
};

TEST_F(MainControllerTest, EveryDuckAppearsInsideTheAreasBox) {
    const BoxCase cases[] = {
        {"offset box", {10, 0, 20}, 8, 4, 6, {6, 0, 17}, {14, 4, 23}},
        {"flat box", {0, 3, 0}, 2, 0, 2, {-1, 3, -1}, {1, 3, 1}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        HuntSetup setup;
        // By position: anchor, length, height, width, player spot, path count, levels. With 200
        // ducks, even draws are all but certain to span the 80 percent asked for below.
        setup.areas[0] = AreaSetup{c.anchor, c.length, c.height, c.width, {0, 0, 0}, 1, {200.0f}};
        ASSERT_TRUE(LoadHunt(setup));
        // One frame spawns them; positions are read before any duck moves.
        engine->StepFrames(1, 0.0f);
        ASSERT_EQ(ducks().size(), 200u);
        // The extremes start inverted so that the first duck sets both. In the flat box the y
        // range is zero, and the coverage check then compares 0 with 0.
        glm::vec3 seenLo(1e9f), seenHi(-1e9f);
        for (MoveOnPointScript* d : ducks()) {
            glm::vec3 p = d->transform().position();
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(p[i], c.lo[i]);
                EXPECT_LE(p[i], c.hi[i]);
                seenLo[i] = std::min(seenLo[i], p[i]);
                seenHi[i] = std::max(seenHi[i], p[i]);
            }
        }
        // The draws cover the box, not one corner of it.
        for (int i = 0; i < 3; ++i)
            EXPECT_GE(seenHi[i] - seenLo[i], (c.hi[i] - c.lo[i]) * 0.8f);
    }
}

TEST_F(MainControllerTest, PlaysTheSelectedAreaAndLevelAndPlacesThePlayer) {
    HuntSetup setup;
    AreaSetup first;
    first.levels = {1, 1, 1};
    AreaSetup second;
    second.spot = {4, 1, -3};
    second.paths = 2;
    // Seven ducks occur at area 1, level 2 and nowhere else, so the count alone shows that both
    // indices were used.
    second.levels = {1, 2, 7};
    setup.areas = {first, second};
    gameUiManager::currentSelectedArea = 1;
    gameUiManager::currentSelectedLevel = 2;
    ASSERT_TRUE(LoadHunt(setup));
    fen::GameObject* player = Find("Player");
    // Taken before the step, while the player still has its 30 degree turn; the spot has no
    // rotation of its own, so copying the spot's would show.
    const glm::quat before = player->transform().rotation();
    Step();

    EXPECT_EQ(ducks().size(), 7u);
    // Compares addresses: the current area and level must be the controller's own entries, not
    // copies of them.
    EXPECT_EQ(MainController::currentAreaData(), &controller()->arrayOfAreas[1]);
    EXPECT_EQ(MainController::currentLevelData(), &controller()->arrayOfAreas[1].arrayOfLevels[2]);
    EXPECT_TRUE(Find("Area1/Paths")->activeSelf());
    EXPECT_FALSE(Find("Area0/Paths")->activeSelf());
    ASSERT_EQ(controller()->arrayOfDuckPaths.size(), 2u);
    EXPECT_EQ(controller()->arrayOfDuckPaths[0].Get(), Find("Area1/Paths/P0")->GetComponent<editFollowPath>());

    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(player->transform().position(), glm::vec3(4, 1, -3));
    EXPECT_FLOAT_EQ(fen::Rot::Angle(player->transform().rotation(), before), 0.0f);
}

TEST_F(MainControllerTest, WithOnePathEveryDuckFollowsIt) {
    HuntSetup setup;
    setup.areas[0].levels = {12};
    ASSERT_TRUE(LoadHunt(setup));
    Step(2);
    // One path leaves one possible assignment, so this holds however a duck's path is chosen.
    editFollowPath* only = Find("Area0/Paths/P0")->GetComponent<editFollowPath>();
    for (MoveOnPointScript* d : ducks())
        EXPECT_EQ(d->pathToFollow.Get(), only);
}

// The error is looked for as part of a logged message, and templates set to false loads the levels
// without the test duck.
struct BrokenCase {
    const char* name;
    int area, level;
    int paths;
    bool templates;
    const char* error;
};

TEST_F(MainControllerTest, BrokenSelectionsAreReportedSpawnNothingAndNeverWin) {
    const BrokenCase cases[] = {
        {"area past the end", 3, 0, 1, true, "Selected area 3 is past the 1 areas"},
        {"level past the end", 0, 5, 1, true, "Selected level 5 is past the 2 levels of area 0"},
        {"area without paths", 0, 1, 0, true, "Area 0 has no duck path"},
        {"level without templates", 0, 1, 1, false, "Level 1 of area 0 has ducks but no duck template"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        // Listens from before the load, so errors logged while loading count as well as those from
        // the first frames.
        fen::LogCapture cap;
        HuntSetup setup;
        setup.areas[0].paths = c.paths;
        // Level 0 needs no ducks, so the cases without paths or templates select level 1, whose
        // four ducks cannot be spawned.
        setup.areas[0].levels = {0, 4};
        gameUiManager::currentSelectedArea = c.area;
        gameUiManager::currentSelectedLevel = c.level;
        ASSERT_TRUE(LoadHunt(setup, !c.templates));
        Step(3);
        EXPECT_TRUE(cap.Contains(fen::ELogLevel::Error, c.error));
        EXPECT_TRUE(ducks().empty());
        EXPECT_EQ(game()->currentGameState(), GameState::PLAYING);
        // -1 means no target was set. An empty level gives 0 instead, which is why the two can be
        // told apart here.
        EXPECT_EQ(hud()->KillTarget(), -1);
    }
}

TEST_F(MainControllerTest, GuideBoxesAreGreenAndCentredAboveTheAnchor) {
    HuntSetup setup;
    setup.areas[0] = AreaSetup{{10, 0, 20}, 8, 4, 6, {0, 0, 0}, 1, {1}};
    ASSERT_TRUE(LoadHunt(setup));
    HuntGuides guides;
    // Drawn without a single step, so the box comes from the loaded area data alone. Its centre is
    // half the height above the anchor: y is 0 + 4/2 = 2.
    controller()->DrawGuides(guides);
    ASSERT_EQ(guides.boxes.size(), 1u);
    EXPECT_EQ(guides.boxes[0].centre, glm::vec3(10, 2, 20));
    EXPECT_EQ(guides.boxes[0].size, glm::vec3(8, 4, 6));
    EXPECT_EQ(guides.boxes[0].color, fen::Color(0, 1, 0, 0.5f));
}

} // namespace
} // namespace hunt::test
