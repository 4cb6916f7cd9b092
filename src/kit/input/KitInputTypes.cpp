/*
 * One call makes both input classes known to the type registry and then adds the console command
 * for key bindings.
 */
#include "kit/input/KitInputTypes.h"

#include "kit/input/ControlsHelper.h"
#include "kit/input/KVNInputManager.h"
#include "kit/input/PlayerKeys.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitInputTypes() {
    fen::Types::Register<KVNInputManager>("KVNInputManager");
    fen::Types::Register<ControlsHelper>("ControlsHelper");
    PlayerKeys::RegisterCommands();
}

} // namespace Korvane
