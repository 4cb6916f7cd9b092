/*
 * Turns the command line into an AppOptions by binding the options to its fields, so the parse
 * writes straight into the caller's struct and an option left out keeps the field's default. Range
 * checks run during the parse, so a bad value yields an exit code before Main acts on the options.
 * The autoplay options join the same parser and must be added before it runs.
 */
#include "app/AppOptions.h"
#include "app/AutoplayOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <sstream>

namespace fen::app {

namespace {

// A finite number in [low, high] (or (low, high] when lowOpen); CLI11's own range checks let
// NaN through, and a NaN frame time or run length never ends or never starts a run.
CLI::Validator FiniteIn(double low, double high, bool lowOpen, const std::string& what) {
    std::ostringstream range;
    range << (lowOpen ? "more than " : "from ") << low << (lowOpen ? " and up to " : " to ") << high;
    const std::string description = "a finite number " + range.str();
    // Captures by value: the option keeps this validator and calls it during the parse, after the
    // locals here are gone.
    return CLI::Validator(
        [=](std::string& text) -> std::string {
            double v = 0.0;
            // With the --dt range, 0 fails on lowOpen and 1 passes. NaN compares false with both
            // limits, so only isfinite stops it. Returning a non-empty text is what tells CLI11
            // the value is refused.
            if (!CLI::detail::lexical_cast(text, v) || !std::isfinite(v) || v > high || v < low ||
                (lowOpen && v == low))
                return what + " must be " + description + ", not " + text;
            return std::string();
        },
        description);
}

} // namespace

std::optional<int> ParseOptions(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Fenlow: a first-person duck-hunting game"};
    cli.add_flag("--headless", o.headless, "Run without a window or sound, with a fixed frame time");
    cli.add_option("--dt", o.dt, "Fixed frame time of a headless run in seconds (default 1/60, at most 1)")
        ->check(FiniteIn(0.0, kMaxFrameTime, true, "--dt"));
    cli.add_option("--scene", o.scene, "Scene to start in (default splash)");
    cli.add_option("--frames", o.frames, "Headless: stop after this many frames")->check(CLI::NonNegativeNumber);
    cli.add_option("--seconds", o.seconds, "Headless: stop after this many seconds of run time")
        ->check(FiniteIn(0.0, kMaxRunSeconds, false, "--seconds"));
    cli.add_option("--seed", o.seed, "Seed of the random generator");
    cli.add_option("--data-dir", o.dataDir, "Folder of the stored settings and other player data");
    cli.add_option("--content", o.content, "Another content root folder");
    cli.add_option("--script", o.script, "JSON lines of {\"at\": seconds | \"frame\": n, \"do\": \"console command\"}");
    cli.add_option("--report", o.report, "Write the run report as JSON to this file, or - for standard output");
    cli.add_option("--log", o.logFile, "Write every log line to this file");
    cli.add_flag("--dump-scene", o.dumpScene, "Print the scene tree as JSON at the end of the run");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the frame given by --at-frame");
    // While this stays at -1, no frame number matches in a headless run, and Main saves the
    // picture once the run is over.
    cli.add_option("--at-frame", o.atFrame, "Frame of the screenshot (default: the last one)");
    cli.add_flag("--draw-every-frame", o.drawEveryFrame,
                 "Headless with --screenshot: draw every frame offscreen, not only the saved one");
    cli.add_option("--bake-paths", o.bakePaths,
                   "Content tool: rewrite a scene's saved duck paths from its path objects");
    // Zero is refused here because the fields use 0 for "not given", which lets Main fall back to
    // the stored window size.
    cli.add_option("--width", o.width, "Window (or headless screenshot) width")->check(CLI::PositiveNumber);
    cli.add_option("--height", o.height, "Window (or headless screenshot) height")->check(CLI::PositiveNumber);
    cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
    cli.add_option("--vsync", o.vsync, "Wait for the display's refresh (true/false)");
    // Area, level and gun count from 0 and stay unset when absent, so an explicit 0 still counts
    // as a choice.
    cli.add_option("--area", o.area, "Hunting area to start (with --scene fenlow)")->check(CLI::NonNegativeNumber);
    cli.add_option("--level", o.level, "Level to start (with --scene fenlow)")->check(CLI::NonNegativeNumber);
    cli.add_option("--gun", o.gun, "Gun to start with (with --scene fenlow)")->check(CLI::NonNegativeNumber);
    AddAutoplayOptions(cli, o);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // Prints the help or the error. A help request gives 0; CLI11's various failure codes all
        // become 2, which Main also returns for a missing content folder.
        int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    return std::nullopt;
}

} // namespace fen::app
