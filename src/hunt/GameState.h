#pragma once
#include <cstdint>

// The result of a level: running, won or lost. PAUSE is never set (the pause halts time).
enum class GameState : std::int32_t { START = 0, PLAYING = 1, PAUSE = 2, WIN = 3, LOSE = 4 };

const char* GameStateName(GameState state);
