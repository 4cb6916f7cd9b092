// Console commands against a live hunting scene, as typed in the window or read from a script:
// each input line runs as a command (a script line's "do" when the line is one), then a frame
// steps. The engine lives across inputs, so state built by one input meets the next.
#include "FuzzSupport.h"
#include "game/GameSetup.h"
#include "menus/gameUiManager.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"

#include <cstdio>
#include <sstream>

namespace {

// Never destroyed at exit: the render layer's process-wide registries may be gone by then.
fen::Engine* g_Engine = nullptr;
int g_Runs = 0;

void StartHunt() {
    delete g_Engine;
    g_Engine = new fen::Engine();
    fen::game::InstallSystems(*g_Engine, true);
    gameUiManager::currentSelectedArea = 0;
    gameUiManager::currentSelectedLevel = 0;
    g_Engine->scenes().LoadNow("fenlow");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool once = [] {
        fen::fuzz::Quiet();
        // The dump and report commands print; the fuzzer's own output stays readable.
        if (!std::freopen("/dev/null", "w", stdout))
            return false;
        fen::Random::Seed(1);
        fen::game::RegisterAllTypes();
        return true;
    }();
    (void)once;
    // A fresh hunt now and then, so scene switches and quits do not leave the rest of the run
    // without a hunt to poke at.
    if (!g_Engine || g_Runs++ % 500 == 0 || g_Engine->quitRequested())
        StartHunt();
    std::istringstream in(fen::fuzz::Text(data, size));
    std::string line;
    int lines = 0;
    while (std::getline(in, line) && lines++ < 64) {
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("do") && j["do"].is_string())
            line = j["do"].get<std::string>();
        fen::Console::Run(line);
        g_Engine->Step(1.0f / 30.0f);
    }
    fen::fuzz::EndExec();
    return 0;
}
