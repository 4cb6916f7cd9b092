#include "kit/ballistics/KitBallisticsTypes.h"

#include "kit/ballistics/CustomSurface.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitBallisticsTypes() { fen::Types::Register<CustomSurface>("CustomSurface"); }

} // namespace Korvane
