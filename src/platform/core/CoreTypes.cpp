#include "platform/core/CoreTypes.h"

#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace fen {

void RegisterCoreTypes() {
    Resources::RegisterLoader<Template>([](const std::string& name) {
        // Quiet: whoever asked for the template reports a miss with its own context.
        std::string error;
        return Template::Load(name, &error);
    });
    RegisterCoreCommands();
}

} // namespace fen
