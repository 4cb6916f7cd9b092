#include "platform/core/CoreTypes.h"

#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace fen {

void RegisterCoreTypes() {
    Resources::RegisterLoader<Template>([](const std::string& name) { return Template::Load(name); });
    RegisterCoreCommands();
}

} // namespace fen
