/*
 * Registers the core and demo types once per process, however often it is asked.
 */
#include "app/Modules.h"

#include "app/Demo.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"

namespace fen::app {

void RegisterAllTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before registering, so a nested call returns at once.
    done = true;
    RegisterCoreTypes();
    RegisterDemoTypes();
}

void InstallSystems(Engine& engine, bool headless) {
    (void)engine;
    (void)headless;
}

} // namespace fen::app
