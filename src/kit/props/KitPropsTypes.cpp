#include "kit/props/KitPropsTypes.h"

#include "kit/props/Pickup.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitPropsTypes() { fen::Types::Register<Pickup>("Pickup"); }

} // namespace Korvane
