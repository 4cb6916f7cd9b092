#include "platform/core/CoreTypes.h"

#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace fen {

void RegisterCoreTypes() {
    // Whoever asked for the template reports a failure, with its own context.
    Resources::RegisterLoader<Template>(&Template::Load);
    RegisterCoreCommands();
}

} // namespace fen
