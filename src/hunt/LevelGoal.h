#pragma once
// What a level asks of the player, read from the hunting scene's own data (its area list
// and its countdown) so the menu's Ready panel states the same target the hunt counts.
#include <optional>
#include <string>

struct LevelGoal {
    int kills = 0;
    int seconds = 0;

    // "Shoot 3 ducks in 1:30".
    std::string Text() const;
    // The goal of level `level` of area `area`; nothing (with an error log) when the scene
    // cannot be read or holds no such level.
    static std::optional<LevelGoal> Read(int area, int level);
};
