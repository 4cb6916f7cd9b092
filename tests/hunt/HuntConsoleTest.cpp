#include "GameFixture.h"
#include "support/TempContentRoot.h"

#include "hunt/DuckCarcass.h"
#include "hunt/GamePlay.h"
#include "hunt/HuntAimFollow.h"
#include "hunt/HuntGuideOverlay.h"
#include "hunt/HuntGuides.h"
#include "hunt/HuntTypes.h"
#include "hunt/MoveOnPointScript.h"
#include "hunt/editFollowPath.h"
#include "kit/damage/Health.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/player/FirstPersonController.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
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
    // gun: the menu's stored choice (the slot before the gun taken into the hand).
    void StartHunt(int area = 0, int level = 0, int gun = -1) {
        gameUiManager::currentSelectedArea = area;
        gameUiManager::currentSelectedLevel = level;
        gameUiManager::currentSelectGun = gun;
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        Seconds(0.2f);
        // The gun in hand is raised into view before it can fire.
        for (int i = 0; i < 200; ++i)
            if (Korvane::WeaponsManager* w = Weapons(); w && w->weapon() && w->bespoken())
                Step(1);
    }
    Korvane::WeaponsManager* Weapons() {
        fen::GameObject* player = Find("Player");
        auto* character = player ? player->GetComponent<Korvane::PlayerCharacter>() : nullptr;
        return character ? character->weaponsManager() : nullptr;
    }
    // One pull of the trigger through the input actions, then the shot's flight.
    void Shoot(float flight = 1.0f) {
        Do("mouse down 0");
        Step(2);
        Do("mouse up 0");
        Seconds(flight);
    }
    // The live duck's index in the order "hunt aim" counts them.
    int LiveIndex(MoveOnPointScript* target) {
        int i = 0;
        for (MoveOnPointScript* duck : engine->FindObjectsOfType<MoveOnPointScript>()) {
            if (duck == target)
                return i;
            if (auto* h = duck->GetComponent<Korvane::Health>(); h && h->isAlive())
                ++i;
        }
        return -1;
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

TEST_F(HuntConsoleTest, EachGunInHandKillsADuckThatCountsOnce) {
    struct Case {
        int choice;
        const char* gun;
    };
    // The menu stores the slot before the one wanted.
    const Case cases[] = {{-1, "Shotgun"}, {0, "Rifle"}, {1, "Double barrel"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gun);
        StartHunt(0, 0, c.choice);
        Korvane::WeaponsManager* weapons = Weapons();
        ASSERT_NE(weapons, nullptr);
        ASSERT_NE(weapons->weapon(), nullptr);
        EXPECT_EQ(weapons->weapon()->gameObject().name(), c.gun);
        MoveOnPointScript* duck = engine->FindObjectsOfType<MoveOnPointScript>().front();
        // Held still 15 m before the view, so every pellet's path is known.
        fen::Transform& eye = Find("Player/Camera")->transform();
        duck->enabled(false);
        duck->transform().position(eye.position() + eye.forward() * 15.0f + glm::vec3(0.0f, 0.5f, 0.0f));
        Do("hunt aim " + std::to_string(LiveIndex(duck)));
        const int magazine = weapons->firearm()->currentSlot()->currentAmmo;
        Shoot();
        EXPECT_EQ(weapons->weapon()->shotsFired(), 1);
        EXPECT_EQ(weapons->firearm()->currentSlot()->currentAmmo, magazine - 1);
        EXPECT_FALSE(duck->gameObject().activeSelf()) << "killed";
        EXPECT_EQ(Game()["kills"], 1) << "however many pellets hit, once";
        EXPECT_EQ(Game()["hunter"]["shots"], 1);
        EXPECT_GE(Game()["hunter"]["hits"], 1);
    }
}

// The ducks move by setting their pose each frame; their colliders must come along, or
// a shot at a duck in flight would pass through it.
TEST_F(HuntConsoleTest, ARifleShotAtADuckInFlightHitsIt) {
    StartHunt(0, 4, 0);
    Seconds(3.0f);
    MoveOnPointScript* highest = LoneDuck();
    ASSERT_NE(highest, nullptr);
    ASSERT_GT(highest->transform().position().y, 6.0f);
    Do("hunt aim " + std::to_string(LiveIndex(highest)));
    Shoot(0.5f);
    EXPECT_FALSE(highest->gameObject().activeSelf());
    EXPECT_EQ(Game()["kills"], 1);
}

TEST_F(HuntConsoleTest, AimNeedsALiveDuck) {
    StartHunt();
    for (const char* line : {"hunt aim x", "hunt aim -1", "hunt aim 99", "hunt aim 0 1"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(fen::Console::Run(line).ok);
    }
    EXPECT_TRUE(fen::Console::Run("hunt aim 0").ok);
    EXPECT_TRUE(fen::Console::Run("hunt aim").ok);
    Do("hunt kill 10");
    // With no duck left an aim fails while the hunt runs and is a no-op once it has a result.
    const std::pair<GameState, bool> cases[] = {
        {GameState::PLAYING, false}, {GameState::WIN, true}, {GameState::LOSE, true}};
    for (const auto& [state, ok] : cases) {
        SCOPED_TRACE(GameStateName(state));
        GamePlay::instance.Get()->gameState = state;
        EXPECT_EQ(fen::Console::Run("hunt aim").ok, ok);
        EXPECT_EQ(fen::Console::Run("hunt aim 0").ok, ok);
    }
}

// "hunt aim" with no number turns the view to the nearest live duck wherever it is
// (ahead, behind, to the left, a little low), so that the gun's next shot kills it.
TEST_F(HuntConsoleTest, AimWithoutANumberTurnsToTheNearestDuck) {
    struct Case {
        const char* where;
        glm::vec3 offset;
    };
    const Case cases[] = {
        {"ahead and up", {0, 6, 15}}, {"behind", {2, 3, -14}}, {"left, a little low", {-13, -1.0f, 1}}};
    StartHunt();
    std::vector<MoveOnPointScript*> ducks = engine->FindObjectsOfType<MoveOnPointScript>();
    ASSERT_GE(ducks.size(), std::size(cases));
    const fen::Transform& eye = Find("Player/Camera")->transform();
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].where);
        // Held still where the case puts it, the others three times as far, off to one side.
        const glm::vec3 o = cases[i].offset;
        for (size_t k = i; k < ducks.size(); ++k) {
            ducks[k]->enabled(false);
            ducks[k]->transform().position(eye.position() + (k == i ? o : glm::vec3(-o.z, o.y, o.x) * 3.0f));
        }
        fen::CommandResult r = fen::Console::Run("hunt aim");
        ASSERT_TRUE(r.ok) << r.output;
        EXPECT_EQ(r.output, "aiming at " + ducks[i]->gameObject().name());
        Shoot();
        EXPECT_FALSE(ducks[i]->gameObject().activeSelf()) << "killed";
        EXPECT_EQ(Game()["kills"], static_cast<int>(i) + 1);
    }
}

// The view stays on the duck as it flies on, so a shot a second after the command still
// kills it; after the shot the view is the player's again.
TEST_F(HuntConsoleTest, AimFollowsTheDuckUntilTheNextShot) {
    struct Case {
        const char* name;
        bool immortal;
    };
    const Case cases[] = {{"killed", false}, {"hit, but lives on", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        StartHunt(0, 4, 0);
        Seconds(3.0f);
        MoveOnPointScript* duck = LoneDuck();
        ASSERT_NE(duck, nullptr);
        duck->GetComponent<Korvane::Health>()->Immortal(c.immortal);
        Do("hunt aim");
        const glm::vec3 aimedAt = duck->transform().position();
        // A duck at a waypoint turns slowly first: wait until it has flown on (at most 4 s),
        // whatever the earlier draws of the generator made of its path.
        for (int i = 0; i < 8 && glm::distance(duck->transform().position(), aimedAt) <= 2.0f; ++i)
            Seconds(0.5f);
        ASSERT_GT(glm::distance(duck->transform().position(), aimedAt), 2.0f) << "the duck flew on";
        Shoot(0.5f);
        EXPECT_EQ(Game()["hunter"]["shots"], 1);
        EXPECT_GE(Game()["hunter"]["hits"], 1);
        EXPECT_EQ(duck->gameObject().activeSelf(), c.immortal);
        auto* follow = Find("Player")->GetComponent<HuntAimFollow>();
        ASSERT_NE(follow, nullptr);
        EXPECT_FALSE(follow->following());
        // Let go: the duck flies on, the view stays where the shot left it.
        auto* look = Find("Player")->GetComponent<Korvane::FirstPersonController>();
        const glm::vec2 after = look->lookRotation();
        Seconds(1.0f);
        EXPECT_EQ(look->lookRotation(), after);
    }
}

// A shot duck is seen to fall: its carcass appears where it died, drops, and goes.
TEST_F(HuntConsoleTest, AKilledDuckLeavesACarcassThatFallsAndGoes) {
    StartHunt(0, 4, 0);
    Seconds(3.0f);
    MoveOnPointScript* highest = LoneDuck();
    ASSERT_NE(highest, nullptr);
    Do("hunt aim " + std::to_string(LiveIndex(highest)));
    const glm::vec3 at = highest->transform().position();
    Shoot(0.1f);
    ASSERT_FALSE(highest->gameObject().activeSelf());
    std::vector<DuckCarcass*> carcasses = engine->FindObjectsOfType<DuckCarcass>();
    ASSERT_EQ(carcasses.size(), 1u);
    fen::Handle<fen::GameObject> carcass(&carcasses[0]->gameObject());
    EXPECT_LT(glm::distance(carcass.Get()->transform().position(), at), 2.0f) << "where the duck was";
    Seconds(0.8f);
    ASSERT_NE(carcass.Get(), nullptr);
    EXPECT_LT(carcass.Get()->transform().position().y, at.y - 1.5f) << "it falls";
    // A shot at it passes through: it is no target.
    Find("Player")->GetComponent<Korvane::FirstPersonController>()->LookToward(carcass.Get()->transform().position(),
                                                                               true);
    Shoot(1.5f);
    EXPECT_EQ(Game()["kills"], 1);
    Seconds(4.0f);
    EXPECT_EQ(carcass.Get(), nullptr) << "gone after a few seconds";
}

// Once the level is won or lost the gun's fire stops: the ducks fly on, but a shot no
// longer kills, counts or pays.
TEST_F(HuntConsoleTest, TheGunsFireStopsOnceTheLevelHasAResult) {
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
        StartHunt(0, 4, 0);
        Seconds(3.0f);
        MoveOnPointScript* target = LoneDuck();
        ASSERT_NE(target, nullptr);
        if (c.state != GameState::PLAYING)
            GamePlay::instance.Get()->gameState = c.state;
        Step();
        const int coins = fen::Prefs::GetInt("Coins", 0);
        const glm::vec3 before = target->transform().position();
        Do("hunt aim " + std::to_string(LiveIndex(target)));
        // The pad's trigger fires the gun in hand.
        Do("axis Gamepad Right Trigger 1");
        Step(3);
        Do("axis Gamepad Right Trigger 0");
        Seconds(0.5f);
        EXPECT_EQ(Game()["kills"], c.kills);
        EXPECT_EQ(fen::Prefs::GetInt("Coins", 0) - coins, 100 * c.kills);
        EXPECT_EQ(Game()["hunter"]["shots"], c.kills);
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
    auto* look = Find("Player")->GetComponent<Korvane::FirstPersonController>();
    ASSERT_NE(look, nullptr);
    look->LookToward(at, true);
    Shoot(0.5f);
    EXPECT_GE(Game()["hunter"]["hits"], 1);
    EXPECT_EQ(Game()["kills"], 0);
    EXPECT_FALSE(decoy->activeSelf()) << "splintered";
    auto splinters = [&] {
        int n = 0;
        for (fen::ParticleSystem* p : engine->FindObjectsOfType<fen::ParticleSystem>())
            n += p->name() == "DecoySplinters";
        return n;
    };
    EXPECT_EQ(splinters(), 1);
    Seconds(11.0f);
    EXPECT_EQ(splinters(), 0) << "the splinters go once their burst is over";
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
    // The game's buttons are on the kit's pause menu, shown with the panel.
    Do("click /PauseMenu/Box/Resume");
    EXPECT_EQ(fen::Time::timeScale(), 1.0f);
    EXPECT_EQ(Game()["panels"]["PausePanel"], false);
    Step();
    Do("click /HUD/TopBar/PauseButton");
    Step();
    Do("click /PauseMenu/Box/Replay");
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
    EXPECT_EQ(Path(baked)["path_objs"], (nlohmann::json{at + "W0", at + "W1", at + "W3", at + "W4", at + "W4/Extra",
                                                        at + "W5", at + "W6", at + "W7"}));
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
