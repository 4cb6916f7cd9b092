/*
 * Carries the autoplay settings from the command line to the engine in three steps that depend on
 * their order: the options are added before the parse, settled once the random seed is known, and
 * handed to the hunter's system after that.
 */
#include "app/AutoplayOptions.h"

#include "game/Autoplay.h"
#include "platform/core/Engine.h"

#include <CLI/CLI.hpp>

#include <map>
#include <string>

namespace fen::app {

void AddAutoplayOptions(CLI::App& cli, AppOptions& o) {
    cli.add_flag("--autoplay", o.autoplay.enabled, "Let the built-in hunter play the game through its input");
    cli.add_option("--autoplay-skill", o.autoplay.skill,
                   "How well the hunter shoots, 0 (beginner) to 1 (sure shot); default 0.6")
        ->check(CLI::Range(0.0f, 1.0f));
    static const std::map<std::string, game::AutoplayDevice> kDevices = {{"mouse", game::AutoplayDevice::Mouse},
                                                                         {"gamepad", game::AutoplayDevice::Gamepad},
                                                                         {"touch", game::AutoplayDevice::Touch}};
    // The name is swapped for its enum value before it is stored, ignoring case, so GamePad works;
    // an unknown name fails the parse.
    cli.add_option("--autoplay-input", o.autoplay.device,
                   "What the hunter plays with: mouse (and keyboard), gamepad or touch (the on-screen controls)")
        ->transform(CLI::CheckedTransformer(kDevices, CLI::ignore_case));
    cli.add_option("--levels", o.autoplay.levels, "Autoplay: stop after this many levels have ended")
        ->check(CLI::PositiveNumber);
}

void SettleAutoplayOptions(AppOptions& o, unsigned long long seed) {
    game::AutoplayConfig& a = o.autoplay;
    if (!a.enabled)
        return;
    a.seed = seed;
    // A chosen area, gun or level is replayed; otherwise the hunter works through the game.
    a.fixedSelection = o.area || o.level || o.gun;
    // With only --level 2 given, the fixed selection is area 0, level 2, gun 0.
    a.area = o.area.value_or(0);
    a.level = o.level.value_or(0);
    a.gun = o.gun.value_or(0);
    // An explicit --frames or --seconds keeps its limit, and a windowed run gets none from here.
    if (o.headless && !o.frames && !o.seconds) {
        if (!a.levels)
            a.levels = 1;
        // Close to the largest 32-bit int, so the level count is reached first.
        o.frames = 2000000000; // the levels end the run
    }
}

void InstallAutoplay(Engine& engine, const AppOptions& o) {
    if (o.autoplay.enabled)
        engine.AddSystem<game::Autoplay>(engine, o.autoplay);
}

} // namespace fen::app
