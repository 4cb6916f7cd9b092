/*
 * Registers HudElements by name; the records it holds get no entry here.
 */
#include "kit/hud/KitHudTypes.h"

#include "kit/hud/HudElements.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitHudTypes() { fen::Types::Register<HudElements>("HudElements"); }

} // namespace Korvane
