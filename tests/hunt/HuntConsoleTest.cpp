#include "GameFixture.h"
#include "support/TempContentRoot.h"

#include "hunt/DuckCarcass.h"
#include "hunt/GamePlay.h"
#include "hunt/HuntGuideOverlay.h"
#include "hunt/HuntGuides.h"
#include "hunt/HuntPlayerStandIn.h"
#include "hunt/HuntTypes.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/editFollowPath.h"
#include "kit/damage/Health.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/core/Prefs.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace hunt::test {
namespace {

class HuntConsoleTest : public GameFixture {
protected:
    void StartHunt(int area = 0, int level = 0) {
        gameUiManager::currentSelectedArea = area;
        gameUiManager::currentSelectedLevel = level;
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        Seconds(0.2f);
    }
    // The highest duck, with every other one taken off the scene so no duck flies in front of it.
    MoveOnPointScript* LoneDuck() {
        MoveOnPointScript* highest = nullptr;
        std::vector<MoveOnPointScript*> ducks = engine->FindObjectsOfType<MoveOnPointScript>();
        for (MoveOnPointScript* duck : ducks)
            if (!highest || duck->transform().position().y > highest->transform().position().y)
                highest = duck;
        for (MoveOnPointScript* duck : ducks)
            if (duck != highest)
                duck->gameObject().SetActive(false);
        return highest;
    }
};

TEST_F(HuntConsoleTest, KillTakesAWholeNumberOfDucks) {
    StartHunt();
    for (const char* line : {"hunt", "hunt kill", "hunt kill x", "hunt kill -1", "hunt kill 2 3", "hunt shoot 2"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(fen::Console::Run(line).ok);
    }
    EXPECT_EQ(Game()["liveDucks"], 3);
    // More than there are kills them all and says how many.
    fen::CommandResult r = fen::Console::Run("hunt kill 10");
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.output, "killed 3 ducks");
}

TEST_F(HuntConsoleTest, AKillGoesThroughHealthLikeAShot) {
    StartHunt();
    MoveOnPointScript* duck = engine->FindObjectsOfType<MoveOnPointScript>().front();
    fen::Handle<fen::GameObject> body(&duck->gameObject());
    const glm::vec3 at = duck->transform().position();
    Do("hunt kill 1");
    // The death handler ran first (the duck is out), the hit handler after it.
    EXPECT_FALSE(body.Get()->activeSelf());
    EXPECT_EQ(body.Get()->GetComponent<Korvane::Health>()->lastDamage().type, Korvane::EDamageType::Impact);
    EXPECT_EQ(Game()["kills"], 1);
    EXPECT_EQ(Game()["coinsStored"], 100);
    int effects = 0;
    for (fen::GameObject* root : engine->RootObjects())
        if (root->name() == "DuckHitEffect") {
            ++effects;
            EXPECT_EQ(root->transform().position(), at);
        }
    EXPECT_EQ(effects, 1);
    // The respawner removes the body after the template's delay.
    Seconds(2.5f);
    EXPECT_EQ(body.Get(), nullptr);
}

TEST_F(HuntConsoleTest, EveryHitThatDoesNotKillShowsFeathersAndPlaysTheHitSound) {
    StartHunt();
    MoveOnPointScript* duck = engine->FindObjectsOfType<MoveOnPointScript>().front();
    auto* health = duck->GetComponent<Korvane::Health>();
    auto* source = duck->GetComponent<fen::AudioSource>();
    ASSERT_NE(source, nullptr);
    for (int hit = 0; hit < 2; ++hit)
        health->TakeDamage(Korvane::DamageInfo(10.0f, &duck->transform(), {}, Korvane::EDamageType::Impact));
    EXPECT_TRUE(duck->gameObject().activeSelf());
    EXPECT_EQ(source->activeVoices(), 2);
    int effects = 0;
    for (fen::GameObject* root : engine->RootObjects())
        effects += root->name() == "DuckHitEffect";
    EXPECT_EQ(effects, 2);
    EXPECT_EQ(Game()["kills"], 0);
    // Feathers and the hit sound are over within three seconds; their copies go with them.
    Seconds(3.0f);
    effects = 0;
    for (fen::GameObject* root : engine->RootObjects())
        effects += root->name() == "DuckHitEffect";
    EXPECT_EQ(effects, 0);
}

TEST_F(HuntConsoleTest, TheStandInShootsTheDuckUnderThePointer) {
    StartHunt();
    auto* hunter = Find("Player")->GetComponent<HuntPlayerStandIn>();
    ASSERT_NE(hunter, nullptr);
    fen::Transform& eye = *hunter->cameraPivot.Get();
    MoveOnPointScript* duck = LoneDuck();
    // Off to the right of the view's centre: a shot at the centre misses, one at the duck hits.
    duck->transform().position(eye.position() + eye.rotation() * glm::vec3(3, 0, 15));
    EXPECT_FALSE(hunter->ShootAt({640, 360}, {1280, 720}));
    EXPECT_EQ(Game()["kills"], 0);
    const float fov = eye.gameObject().GetComponent<fen::Camera>()->fieldOfView;
    const float x = 640.0f + 3.0f / 15.0f / std::tan(fov * 0.5f * 0.01745329f) * 360.0f;
    EXPECT_TRUE(hunter->ShootAt({x, 360}, {1280, 720}));
    EXPECT_EQ(Game()["kills"], 1);
    EXPECT_FALSE(duck->gameObject().activeSelf());
}

// The ducks move by setting their pose each frame; their colliders must come along, or
// a shot at a duck in flight would pass through it.
TEST_F(HuntConsoleTest, AShotAtADuckInFlightHitsIt) {
    StartHunt(0, 4);
    Seconds(3.0f);
    auto* hunter = Find("Player")->GetComponent<HuntPlayerStandIn>();
    fen::Transform& eye = *hunter->cameraPivot.Get();
    MoveOnPointScript* highest = LoneDuck();
    ASSERT_NE(highest, nullptr);
    ASSERT_GT(highest->transform().position().y, 6.0f);
    eye.rotation(fen::Rot::LookRotation(highest->transform().position() - eye.position()));
    EXPECT_TRUE(hunter->ShootAt({640, 360}, {1280, 720}));
    EXPECT_FALSE(highest->gameObject().activeSelf());
    EXPECT_EQ(Game()["kills"], 1);
}

// "hunt aim" turns the view to the duck wherever it is (behind, left, above, below), so
// that a shot at the crosshair hits it; with no live duck it says so.
TEST_F(HuntConsoleTest, AimTurnsTheViewSoACentreShotHits) {
    struct Case {
        const char* where;
        glm::vec3 offset;
    };
    const Case cases[] = {{"ahead and up", {0, 6, 20}}, {"behind", {2, 3, -18}}, {"left, a little low", {-15, -1.0f, 1}}};
    StartHunt();
    auto* hunter = Find("Player")->GetComponent<HuntPlayerStandIn>();
    ASSERT_NE(hunter, nullptr);
    std::vector<MoveOnPointScript*> ducks = engine->FindObjectsOfType<MoveOnPointScript>();
    ASSERT_GE(ducks.size(), std::size(cases));
    int kills = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].where);
        // One live duck in sight at a time, held still where the case puts it.
        for (size_t k = i; k < ducks.size(); ++k)
            ducks[k]->gameObject().SetActive(k == i);
        ducks[i]->enabled(false);
        ducks[i]->transform().position(hunter->cameraPivot.Get()->position() + cases[i].offset);
        fen::CommandResult r = fen::Console::Run("hunt aim");
        ASSERT_TRUE(r.ok) << r.output;
        EXPECT_EQ(r.output, "aiming at " + ducks[i]->gameObject().name());
        EXPECT_TRUE(hunter->ShootAt({640, 360}, {1280, 720}));
        EXPECT_EQ(Game()["kills"], ++kills);
    }
    EXPECT_FALSE(fen::Console::Run("hunt aim").ok);
}

// A shot duck is seen to fall: its carcass appears where it died, drops, and goes.
TEST_F(HuntConsoleTest, AKilledDuckLeavesACarcassThatFallsAndGoes) {
    StartHunt(0, 4);
    Seconds(3.0f);
    auto* hunter = Find("Player")->GetComponent<HuntPlayerStandIn>();
    fen::Transform& eye = *hunter->cameraPivot.Get();
    MoveOnPointScript* highest = LoneDuck();
    ASSERT_NE(highest, nullptr);
    const glm::vec3 at = highest->transform().position();
    eye.rotation(fen::Rot::LookRotation(at - eye.position()));
    ASSERT_TRUE(hunter->ShootAt({640, 360}, {1280, 720}));
    Step();
    std::vector<DuckCarcass*> carcasses = engine->FindObjectsOfType<DuckCarcass>();
    ASSERT_EQ(carcasses.size(), 1u);
    fen::Handle<fen::GameObject> carcass(&carcasses[0]->gameObject());
    EXPECT_LT(glm::distance(carcass.Get()->transform().position(), at), 1.0f) << "where the duck was";
    Seconds(0.8f);
    ASSERT_NE(carcass.Get(), nullptr);
    EXPECT_LT(carcass.Get()->transform().position().y, at.y - 1.5f) << "it falls";
    // A shot at it passes through: it is no target.
    eye.rotation(fen::Rot::LookRotation(carcass.Get()->transform().position() - eye.position()));
    hunter->ShootAt({640, 360}, {1280, 720});
    EXPECT_EQ(Game()["kills"], 1);
    Seconds(4.0f);
    EXPECT_EQ(carcass.Get(), nullptr) << "gone after a few seconds";
}

// Once the level is won or lost the hunter's fire stops: the ducks fly on, but a shot
// no longer kills, counts or pays.
TEST_F(HuntConsoleTest, TheHuntersFireStopsOnceTheLevelHasAResult) {
    struct Case {
        const char* name;
        GameState state;
        int kills;
    };
    const Case cases[] = {
        {"playing", GameState::PLAYING, 1},
        {"won", GameState::WIN, 0},
        {"lost", GameState::LOSE, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StartHunt(0, 4);
        Seconds(3.0f);
        auto* hunter = Find("Player")->GetComponent<HuntPlayerStandIn>();
        fen::Transform& eye = *hunter->cameraPivot.Get();
        MoveOnPointScript* target = LoneDuck();
        ASSERT_NE(target, nullptr);
        if (c.state != GameState::PLAYING)
            GamePlay::instance.Get()->gameState = c.state;
        const int coins = fen::Prefs::GetInt("Coins", 0);
        const glm::vec3 before = target->transform().position();
        eye.rotation(fen::Rot::LookRotation(target->transform().position() - eye.position()));
        // The pad's trigger fires at the crosshair, where the eye looks.
        Do("axis Gamepad Right Trigger 1");
        Step(3);
        Do("axis Gamepad Right Trigger 0");
        Step();
        EXPECT_EQ(Game()["kills"], c.kills);
        EXPECT_EQ(fen::Prefs::GetInt("Coins", 0) - coins, 100 * c.kills);
        if (c.kills == 0) {
            EXPECT_TRUE(target->transform().position() != before) << "the ducks keep flying";
        }
    }
}

// The decoys before the blind are practice targets: shot, they go and come back whole,
// and no duck is counted for them.
TEST_F(HuntConsoleTest, AShotDecoyFloatsBackWholeWithoutCountingAsADuck) {
    StartHunt();
    fen::GameObject* decoy = Find("HomeLakeDecoy0");
    ASSERT_NE(decoy, nullptr);
    auto* health = decoy->GetComponent<Korvane::Health>();
    ASSERT_NE(health, nullptr);
    const glm::vec3 at = decoy->transform().position();
    auto* hunter = Find("Player")->GetComponent<HuntPlayerStandIn>();
    fen::Transform& eye = *hunter->cameraPivot.Get();
    eye.rotation(fen::Rot::LookRotation(at - eye.position()));

    EXPECT_TRUE(hunter->ShootAt({640, 360}, {1280, 720}));
    EXPECT_EQ(Game()["kills"], 0);
    Seconds(0.5f);
    EXPECT_FALSE(decoy->activeSelf()) << "splintered";
    Seconds(11.0f);
    ASSERT_TRUE(decoy->activeSelf()) << "back after its away time";
    EXPECT_EQ(health->CurrentHealth(), health->MaxHealth());
    EXPECT_EQ(decoy->transform().position(), at);
    EXPECT_EQ(decoy->transform().localScale(), glm::vec3(1.0f)) << "grown back to full size";
    EXPECT_EQ(Game()["kills"], 0);
}

TEST_F(HuntConsoleTest, TheHudPausesResumesAndReplaysFromItsButtons) {
    StartHunt(1, 0);
    Do("click /HUD/TopBar/PauseButton");
    EXPECT_EQ(fen::Time::timeScale(), 0.0f);
    EXPECT_EQ(Game()["panels"]["PausePanel"], true);
    Step(5);
    Do("click /HUD/PausePanel/Resume");
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_EQ(Game()["panels"]["PausePanel"], false);
    Do("click /HUD/TopBar/PauseButton");
    Do("click /HUD/PausePanel/Replay");
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    Seconds(0.3f);
    EXPECT_EQ(engine->scenes().activeScene(), "fenlow");
    EXPECT_EQ(Game()["area"], 1);
    EXPECT_EQ(Game()["kills"], 0);
    EXPECT_EQ(Game()["state"], "PLAYING");
}

TEST_F(HuntConsoleTest, TheGuideOverlayDrawsBoxesPathsAndWaypoints) {
    StartHunt();
    HuntGuides guides;
    HuntGuideOverlay::Collect(*engine, guides);
    // One box per area, and every path of every area, shown or not.
    EXPECT_EQ(guides.boxes.size(), LevelsPerArea().size());
    size_t waypoints = 0, paths = 0;
    for (editFollowPath* path : engine->FindObjectsOfType<editFollowPath>(true)) {
        waypoints += path->path_objs.size();
        ++paths;
    }
    size_t pathsOfAreas = 0;
    for (const MainController* controller : engine->FindObjectsOfType<MainController>())
        for (const AreaData& area : controller->arrayOfAreas)
            if (const fen::GameObject* collection = area.pathsCollection.Get())
                pathsOfAreas += collection->GetComponentsInChildren<editFollowPath>(true).size();
    EXPECT_GT(paths, 0u);
    EXPECT_EQ(paths, pathsOfAreas);
    EXPECT_EQ(guides.lines.size(), waypoints - paths);
    EXPECT_EQ(guides.spheres.size(), waypoints - paths);

    auto* overlay = Find("Game")->GetComponent<HuntGuideOverlay>();
    overlay->Toggle();
    ASSERT_NE(Find("HuntGuides"), nullptr);
    EXPECT_EQ(Find("HuntGuides")->transform().childCount(),
              static_cast<int>(guides.boxes.size() + guides.lines.size() + guides.spheres.size()));
    overlay->Toggle();
    Step();
    EXPECT_EQ(Find("HuntGuides"), nullptr);
}

TEST_F(HuntConsoleTest, TheReportHoldsExactlyTheGameKeys) {
    StartHunt();
    std::vector<std::string> keys;
    const nlohmann::json game = Game();
    for (auto& [k, v] : game.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"area", "coinsShown", "coinsStored", "gun", "hunter", "killText", "kills",
                                              "level", "liveDucks", "panels", "remainingTime", "state", "target",
                                              "timerText"}));
    EXPECT_EQ(Game()["panels"], (nlohmann::json{{"PausePanel", false}, {"gameLoos", false}, {"gameWin", false}}));
}

TEST_F(HuntConsoleTest, EveryAreaAndLevelOfTheMarshIsPlayable) {
    StartHunt();
    const std::vector<size_t> levels = LevelsPerArea();
    ASSERT_FALSE(levels.empty());
    for (size_t area = 0; area < levels.size(); ++area)
        for (size_t level = 0; level < levels[area]; ++level) {
            SCOPED_TRACE("area " + std::to_string(area) + " level " + std::to_string(level));
            Fresh();
            fen::LogCapture cap;
            StartHunt(static_cast<int>(area), static_cast<int>(level));
            nlohmann::json g = Game();
            EXPECT_EQ(g["state"], "PLAYING");
            EXPECT_EQ(g["liveDucks"], g["target"]);
            EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 0) << (cap.Entries().empty() ? "" : cap.Entries()[0].text);
        }
}

class BakePathsTest : public GameFixture {
protected:
    // A copy of the shipped content, so the bake can rewrite the scene.
    BakePathsTest() { std::filesystem::copy(m_Root.saved(), m_Root.path(), std::filesystem::copy_options::recursive); }
    nlohmann::json Read() { return nlohmann::json::parse(std::ifstream(m_Root / "scenes" / "fenlow.json")); }
    void Write(const nlohmann::json& j) { std::ofstream(m_Root / "scenes" / "fenlow.json") << j.dump(1); }
    // The editFollowPath entry of /HomeLake/Paths/FlyLoop and the path object's entry.
    static nlohmann::json& Path(nlohmann::json& scene, nlohmann::json** object = nullptr) {
        for (auto& root : scene["objects"])
            if (root.value("name", "") == "HomeLake")
                for (auto& child : root["children"])
                    if (child["name"] == "Paths")
                        for (auto& path : child["children"])
                            if (path["name"] == "FlyLoop") {
                                if (object)
                                    *object = &path;
                                return path["components"][0];
                            }
        throw std::runtime_error("no FlyLoop path");
    }
    fen::test::TempContentRoot m_Root{"bake"};
};

TEST_F(BakePathsTest, TheShippedMarshIsBaked) {
    nlohmann::json before = Read();
    ASSERT_EQ(BakePaths("fenlow"), 0);
    nlohmann::json after = Read();
    EXPECT_EQ(after, before);
}

TEST_F(BakePathsTest, RebuildsTheSavedListsFromTheActiveChildren) {
    nlohmann::json scene = Read();
    nlohmann::json* object = nullptr;
    nlohmann::json& path = Path(scene, &object);
    path["path_objs"] = nlohmann::json::array({"@HomeLake/Paths/FlyLoop/W3"});
    (*object)["children"][2]["active"] = false;
    (*object)["children"][4]["children"] = nlohmann::json::array({{{"name", "Extra"}}});
    Write(scene);

    ASSERT_EQ(BakePaths("fenlow"), 0);
    nlohmann::json baked = Read();
    const std::string at = "@HomeLake/Paths/FlyLoop/";
    EXPECT_EQ(Path(baked)["path_objs"], (nlohmann::json{at + "W0", at + "W1", at + "W3", at + "W4", at + "W4/Extra", at + "W5",
                                                        at + "W6", at + "W7"}));
    // The rest of the file is left as it was.
    EXPECT_EQ(baked["objects"].size(), scene["objects"].size());
    EXPECT_EQ(Path(baked)["isFlyingPath"], true);
}

TEST_F(BakePathsTest, AnUnknownSceneFails) {
    EXPECT_EQ(BakePaths("no-such-scene"), 1);
    EXPECT_EQ(BakePaths("../scenes/fenlow"), 1);
}

} // namespace
} // namespace hunt::test
