#pragma once
// Command-line options of the fenlow executable.
#include "game/AutoplayConfig.h"

#include <optional>
#include <string>

namespace fen::app {

// The longest headless frame: past it one frame would be many capped frames in one.
constexpr double kMaxFrameTime = 1.0;
// A headless run of more than a year of game time is a mistyped option.
constexpr double kMaxRunSeconds = 365.0 * 24 * 3600;

struct AppOptions {
    bool headless = false;
    float dt = 1.0f / 60.0f;
    std::string scene = "splash";
    std::optional<int> frames;
    std::optional<float> seconds;
    std::optional<unsigned long long> seed;
    std::string dataDir;
    std::string content;
    std::string script;
    std::string report; // file, or "-" for standard output
    std::string logFile;
    bool dumpScene = false;
    std::string screenshot;
    int atFrame = -1;
    // Headless with --screenshot: every frame drawn, not only the saved one (frame-rate measures).
    bool drawEveryFrame = false;
    std::string bakePaths; // content tool: rewrite a scene's saved duck paths
    int width = 0, height = 0;
    bool fullscreen = false;
    std::optional<bool> vsync;
    // Menu selections for starting a hunting level directly.
    std::optional<int> area, level, gun;
    game::AutoplayConfig autoplay;
};

// Parses argv; on --help or a bad option prints the message and returns the exit code to use.
std::optional<int> ParseOptions(int argc, char** argv, AppOptions& out);

} // namespace fen::app
