/*
 * Ties each prop class to a string equal to its class name, then calls the props report's install
 * step last.
 */
#include "kit/props/KitPropsTypes.h"

#include "kit/props/Debris.h"
#include "kit/props/Pickup.h"
#include "kit/props/PropsReport.h"
#include "kit/props/SecureCam.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitPropsTypes() {
    fen::Types::Register<Debris>("Debris");
    fen::Types::Register<Pickup>("Pickup");
    fen::Types::Register<SecureCam>("SecureCam");
    PropsReport::Install();
}

} // namespace Korvane
