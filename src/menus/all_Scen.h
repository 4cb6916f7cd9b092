#pragma once
// The game's scenes; a member's name is the scene's file name.
#include <cstdint>
#include <string>

enum class all_Scen : std::int32_t { splash = 0, MainManue = 1, fenlow = 2 };

// "splash", "MainManue" or "fenlow"; empty for a value outside the list.
std::string SceneNameOf(all_Scen scene);
