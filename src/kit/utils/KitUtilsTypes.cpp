/*
 * Registers EmptyMono under its own name with the type registry.
 */
#include "kit/utils/KitUtilsTypes.h"

#include "kit/utils/EmptyMono.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitUtilsTypes() { fen::Types::Register<EmptyMono>("EmptyMono"); }

} // namespace Korvane
