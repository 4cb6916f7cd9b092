#pragma once
namespace fen::app {
// The fenlow executable: the game in a window, or the headless runner.
int Main(int argc, char** argv);
} // namespace fen::app
