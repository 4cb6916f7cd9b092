/*
 * Turns a scene value into its file name through a switch.
 */
#include "menus/all_Scen.h"

std::string SceneNameOf(all_Scen scene) {
    switch (scene) {
    case all_Scen::splash: return "splash";
    case all_Scen::MainManue: return "MainManue";
    case all_Scen::fenlow: return "fenlow";
    }
    return {};
}
