#pragma once
// Every module's types and systems, set up in one place for the game, the headless
// runner and whole-flow tests.
namespace fen {
class Engine;
}

namespace fen::app {
void RegisterAllTypes();
// Adds the engine systems (physics, input, animation, audio, rendering, services).
void InstallSystems(Engine& engine, bool headless);
} // namespace fen::app
