#pragma once
// What the autoplay hunter is asked to do: how well it shoots, how long it plays, and
// whether it keeps to one area, gun and level (balance runs) or works through the game.
#include <cstdint>
#include <optional>

namespace fen::game {

// The device the hunter plays with, as a player would choose one.
enum class AutoplayDevice { Mouse, Gamepad, Touch };

struct AutoplayConfig {
    bool enabled = false;
    // 0 a beginner (slow to turn, misses most shots) .. 1 a sure shot.
    float skill = 0.6f;
    // Stop after this many levels have ended (won or lost); none: play on.
    std::optional<int> levels;
    // Replay one area, gun and level; otherwise win to go on, lose to try again.
    bool fixedSelection = false;
    int area = 0, gun = 0, level = 0;
    // Seeds the hunter's own choices (aim error, reaction) apart from the game's random.
    std::uint64_t seed = 1;
    AutoplayDevice device = AutoplayDevice::Mouse;
};

} // namespace fen::game
