#pragma once
// The whole game as the headless runner has it: every module's types, the frame-loop
// systems, the real content, driven through console commands as a script drives it.
#include "ads/AdsManager.h"
#include "game/GameSetup.h"
#include "hunt/HuntConsole.h"
#include "hunt/MainController.h"
#include "menus/Instance.h"
#include "menus/gameUiManager.h"
#include "platform/core/Console.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/services/AdsSdk.h"
#include "platform/services/FullScreenAd.h"
#include "support/SceneFixture.h"

#include <vector>

namespace hunt::test {

class GameFixture : public fen::test::SceneFixture {
public:
    GameFixture() {
        fen::game::RegisterAllTypes();
        // Whole-game runs repeat exactly: the ducks' templates, places and paths come from one seeded generator.
        fen::Random::Seed(1234);
        ResetStatics();
        fen::game::InstallSystems(*engine, true);
        fen::FullScreenAd::SetSelfClosing(true);
    }
    ~GameFixture() override {
        engine.reset();
        fen::AdsSdk::Shutdown();
        ResetStatics();
    }
    static void ResetStatics() {
        gameUiManager::currentSelectedArea = 0;
        gameUiManager::currentSelectedLevel = 0;
        gameUiManager::currentSelectGun = 0;
        AdsManager::instance.Reset();
        Instance::instance.Reset();
    }

    // A new engine with the game's systems, for the next case of a table.
    void Fresh() {
        engine.reset();
        engine = std::make_unique<fen::Engine>();
        fen::game::InstallSystems(*engine, true);
    }

    // Runs a console line as the script would; fails the test when the command fails.
    void Do(const std::string& line) {
        fen::CommandResult r = fen::Console::Run(line);
        EXPECT_TRUE(r.ok) << line << ": " << r.output;
    }
    void Seconds(float s, float dt = 1.0f / 30.0f) { Step(static_cast<int>(s / dt + 0.5f), dt); }
    nlohmann::json Game() { return HuntConsole::GameSection(); }
    // How many levels each hunting area has, as the running hunting scene holds them (none
    // without one): tests go through the content that is there, however much it grows.
    std::vector<size_t> LevelsPerArea() const {
        std::vector<size_t> levels;
        for (const MainController* controller : engine->FindObjectsOfType<MainController>())
            for (const AreaData& area : controller->arrayOfAreas)
                levels.push_back(area.arrayOfLevels.size());
        return levels;
    }
};

} // namespace hunt::test
