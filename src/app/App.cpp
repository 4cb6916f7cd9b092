#include "app/App.h"
#include "platform/base/JsonText.h"

#include "app/AppOptions.h"
#include "app/AutoplayOptions.h"
#include "app/HeadlessRunner.h"
#include "app/Demo.h"
#include "game/GameSetup.h"
#include "platform/base/JsonNumber.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneBuilder.h"
#include "platform/input/InputSystem.h"
#include "platform/core/Scenes.h"
#include "hunt/HuntTypes.h"
#include "menus/all_Scen.h"
#include "menus/gameUiManager.h"
#include "platform/math/Random.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/WindowLoop.h"
#include "platform/services/Application.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>

namespace fen::app {

namespace {

bool WriteReport(const Engine& engine, const std::string& target) {
    if (target.empty())
        return true;
    std::string text = JsonText(Report::Build(engine), 2);
    if (target == "-") {
        std::cout << text << std::endl;
        return true;
    }
    std::ofstream out(target);
    if (!out) {
        Log::Error("Cannot write the report to " + target);
        return false;
    }
    out << text << "\n";
    return true;
}

// The player's data folder: the --data-dir one, or the default.
std::filesystem::path DataFolder(const AppOptions& o) {
    return o.dataDir.empty() ? DefaultDataFolder() : std::filesystem::path(o.dataDir);
}

// Opens the stored settings in the data folder.
void OpenSettings(Engine& engine, const AppOptions& o) {
    std::filesystem::path dir = DataFolder(o);
    std::string error;
    if (!EnsureFolder(dir, error)) {
        Log::Error("Data folder unusable, progress will not be kept: " + error);
        engine.SetSettings(Settings::OpenStandIn());
        return;
    }
    engine.SetSettings(Settings::Open(dir / "settings.db"));
}

// The guns the menu offers: the arguments its buttons pass to OnGunSelectionChangeTo, read from
// the menu scene so the check follows the content. -1 when the menu cannot be read.
int MenuGunChoices() {
    auto path = Resources::PathOf("scenes", SceneNameOf(all_Scen::MainManue), ".json");
    auto doc = path ? Resources::LoadJsonFile(*path) : Loaded<nlohmann::json>(path.failure());
    if (!doc)
        return -1;
    // One gun per distinct value the buttons store (the slot before each gun, from -1).
    std::set<int> values;
    std::vector<const nlohmann::json*> stack{&*doc};
    while (!stack.empty()) {
        const nlohmann::json* j = stack.back();
        stack.pop_back();
        if (j->is_object()) {
            auto method = j->find("method");
            auto arg = j->find("arg");
            int gun = 0;
            if (method != j->end() && *method == "OnGunSelectionChangeTo" && arg != j->end() && WholeNumber(*arg, gun))
                values.insert(gun);
        }
        if (j->is_structured())
            for (const nlohmann::json& inner : *j)
                stack.push_back(&inner);
    }
    return static_cast<int>(values.size());
}

} // namespace

int Main(int argc, char** argv) {
    AppOptions o;
    if (auto code = ParseOptions(argc, argv, o))
        return *code;
    if (!o.logFile.empty() && !Log::SetFile(o.logFile)) {
        std::cerr << "Cannot open the log file " << o.logFile << "\n";
        return 2;
    }
    if (!o.content.empty()) {
        if (!std::filesystem::is_directory(o.content)) {
            std::cerr << "The content folder " << o.content << " does not exist\n";
            return 2;
        }
        Resources::SetContentRoot(o.content);
    }
    if (o.seed)
        Random::Seed(*o.seed);
    SettleAutoplayOptions(o, Random::GetSeed());

    game::RegisterAllTypes();
    RegisterDemoTypes();
    // Headless, web addresses and the like are recorded instead of launched.
    Application::SetHeadless(o.headless);
    if (!o.bakePaths.empty())
        return BakePaths(o.bakePaths);
    if (o.area)
        gameUiManager::currentSelectedArea = *o.area;
    if (o.level)
        gameUiManager::currentSelectedLevel = *o.level;
    if (o.gun) {
        // The menu stores the slot before the gun wanted (the weapons manager takes the first
        // available slot after the choice), so gun g is stored as g - 1.
        gameUiManager::currentSelectGun = *o.gun - 1;
        // Like an area or level past the content's: one error, and the hunt starts as it can.
        const int guns = MenuGunChoices();
        if (guns >= 0 && *o.gun >= guns)
            Log::Error("Selected gun " + std::to_string(*o.gun) + " is past the " + std::to_string(guns) +
                       " guns of the menu");
    }

    Engine engine;
    OpenSettings(engine, o);
    game::InstallSystems(engine, o.headless);
    InstallAutoplay(engine, o);

    if (!o.headless) {
#ifndef __EMSCRIPTEN__
        // Said once here; the libraries that need it would each say it their own way.
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); !runtime || !*runtime)
            std::cerr << "XDG_RUNTIME_DIR is not set (no desktop session?): sound servers cannot be reached, "
                         "sound goes straight to ALSA if it goes anywhere.\n";
#endif
        if (!engine.scenes().LoadNow(o.scene))
            return 1;
        // Resolution and vsync are stored settings; the options override them for one run.
        Settings& stored = engine.settings();
        WindowOptions w;
        w.width = o.width > 0 ? o.width : stored.GetInt("WindowWidth", w.width);
        w.height = o.height > 0 ? o.height : stored.GetInt("WindowHeight", w.height);
        w.fullscreen = o.fullscreen || stored.GetInt("Fullscreen", 0) != 0;
        w.vsync = o.vsync ? *o.vsync : stored.GetInt("VSync", 1) != 0;
        w.dataFolder = DataFolder(o);
        w.screenshot = o.screenshot;
        w.screenshotFrame = o.atFrame;
        if (o.frames)
            w.maxFrames = *o.frames;
        int code = RunWindowLoop(engine, w);
        WriteReport(engine, o.report);
        return code;
    }

    if (!o.screenshot.empty()) {
        RenderSystem& render = RenderSystem::Ensure(engine);
        std::string error;
        if (!render.EnableOffscreen(error)) {
            std::cerr << "No offscreen OpenGL for --screenshot: " << error << "\n";
            return 2;
        }
        // The frames before the saved one are simulated, not drawn, unless a frame rate is measured.
        render.SetDrawEveryFrame(o.drawEveryFrame);
        if (o.width > 0 || o.height > 0)
            render.SetTargetSize(o.width > 0 ? o.width : render.targetWidth(),
                                 o.height > 0 ? o.height : render.targetHeight());
        // The screen is the picture: the UI lays out for its size and aspect, as in a window of
        // that size, instead of a 16:9 layout stretched over a 20:9 picture.
        if (InputSystem* input = engine.GetSystem<InputSystem>())
            input->state().SetScreenSize(
                glm::vec2(static_cast<float>(render.targetWidth()), static_cast<float>(render.targetHeight())));
    }
    if (!engine.scenes().LoadNow(o.scene)) {
        WriteReport(engine, o.report);
        return 1;
    }
    std::vector<ScriptLine> script;
    if (!o.script.empty()) {
        std::string error;
        if (!LoadScript(o.script, script, error)) {
            std::cerr << error << "\n";
            Log::Error(error);
            return 2;
        }
    }
    HeadlessRunner runner(engine, o);
    bool shot = false, shotFailed = false;
    runner.afterFrame = [&](long frame) {
        if (!o.screenshot.empty() && o.atFrame >= 0 && frame == o.atFrame) {
            shot = true;
            shotFailed = !RenderSystem::Ensure(engine).SaveScreenshot(o.screenshot);
        }
    };
    int code = runner.Run(std::move(script));
    if (!o.screenshot.empty() && !shot)
        shotFailed = !RenderSystem::Ensure(engine).SaveScreenshot(o.screenshot);
    if (code == 0 && shotFailed)
        code = 2;
    if (o.dumpScene)
        std::cout << JsonText(SceneBuilder::Dump(engine.RootObjects()), 2) << std::endl;
    if (!WriteReport(engine, o.report))
        code = code ? code : 1;
    if (code == 0 && runner.failedCommands() > 0)
        code = 3;
    if (engine.settings().unsaved()) {
        std::cerr << "Progress of this run was not saved: the stored settings could not be written\n";
        if (code == 0)
            code = 4;
    }
    return code;
}

} // namespace fen::app
