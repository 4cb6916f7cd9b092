#pragma once
// The run report's "player" section: where the player is and what it is doing, read from
// the movement controller that started last (the scene's player).
namespace Korvane {

class FirstPersonController;

class PlayerReport {
public:
    static void Install();
    static void Track(FirstPersonController& controller);
};

} // namespace Korvane
