#pragma once
// The crosshair's view and point modes the weapon sway names: the HUD's own.
#include "kit/hud/ECrosshair.h"
