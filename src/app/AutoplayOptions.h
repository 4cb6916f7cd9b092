#pragma once
// The autoplay hunter's command-line options and its place in a run.
#include "app/AppOptions.h"

namespace CLI {
class App;
}
namespace fen {
class Engine;
}

namespace fen::app {

void AddAutoplayOptions(CLI::App& cli, AppOptions& o);
// After the options are read: fills in the hunter's selection and seed, and gives an
// autoplay run without a length one level (headless).
void SettleAutoplayOptions(AppOptions& o, unsigned long long seed);
// Puts the hunter into the engine when asked for.
void InstallAutoplay(Engine& engine, const AppOptions& o);

} // namespace fen::app
