#include "app/App.h"

#include "app/AppOptions.h"
#include "app/HeadlessRunner.h"
#include "app/Modules.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Scenes.h"
#include "platform/math/Random.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Settings.h"

#include <fstream>
#include <iostream>

namespace fen::app {

namespace {

bool WriteReport(const Engine& engine, const std::string& target) {
    if (target.empty())
        return true;
    std::string text = Report::Build(engine).dump(2);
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

// Opens the stored settings in the data folder (or the --data-dir one).
void OpenSettings(Engine& engine, const AppOptions& o) {
    std::filesystem::path dir = o.dataDir.empty() ? DefaultDataFolder() : std::filesystem::path(o.dataDir);
    std::string error;
    if (!EnsureFolder(dir, error)) {
        Log::Error("Data folder unusable, progress will not be kept: " + error);
        return;
    }
    engine.SetSettings(Settings::Open(dir / "settings.db"));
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

    RegisterAllTypes();
    Engine engine;
    OpenSettings(engine, o);
    InstallSystems(engine, o.headless);

    if (!o.headless) {
        std::cerr << "The window is not available in this build yet; run with --headless.\n";
        return 1;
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
    int code = runner.Run(std::move(script));
    if (o.dumpScene)
        std::cout << SceneBuilder::Dump(engine.RootObjects()).dump(2) << std::endl;
    if (!WriteReport(engine, o.report))
        code = code ? code : 1;
    if (code == 0 && runner.failedCommands() > 0)
        code = 3;
    return code;
}

} // namespace fen::app
