/*
 * Registers the three menu component classes with the type system under their name strings, so
 * that they can be looked up by name.
 */
#include "kit/menu/KitMenuTypes.h"

#include "kit/menu/DropdownElement.h"
#include "kit/menu/KeyBindingsElement.h"
#include "kit/menu/MenuElements.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitMenuTypes() {
    fen::Types::Register<MenuElements>("MenuElements");
    fen::Types::Register<DropdownElement>("DropdownElement");
    fen::Types::Register<KeyBindingsElement>("KeyBindingsElement");
}

} // namespace Korvane
