#pragma once
// Every module's types and systems, set up in one place for the game, the headless
// runner and whole-flow tests.
namespace fen {
class Engine;
}

namespace fen::game {
// Registers every module's components, assets and console commands (once).
void RegisterAllTypes();
// Adds the engine systems (physics, input, animation, audio, rendering, services);
// headless, sound is mixed from the frame loop.
void InstallSystems(Engine& engine, bool headless);
} // namespace fen::game
