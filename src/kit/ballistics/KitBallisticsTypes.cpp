/*
 * Registers these ballistics components by name with the type registry, so this has to run before
 * anything looks them up there.
 */
#include "kit/ballistics/KitBallisticsTypes.h"

#include "kit/ballistics/CustomSurface.h"
#include "kit/ballistics/HitEffect.h"
#include "kit/ballistics/Projectile.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitBallisticsTypes() {
    fen::Types::Register<CustomSurface>("CustomSurface");
    fen::Types::Register<Projectile>("Projectile");
    fen::Types::Register<HitEffect>("HitEffect");
}

} // namespace Korvane
