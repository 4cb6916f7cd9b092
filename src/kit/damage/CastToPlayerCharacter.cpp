// Kept apart so that only this file needs the player character's full class.
#include "kit/damage/DamageHandler.h"

#if __has_include("kit/damage/PlayerCharacter.h")
#include "kit/damage/PlayerCharacter.h"

#include <typeinfo>
#endif

namespace Korvane {

PlayerCharacter* DamageHandler::castToPlayerCharacter() {
#if __has_include("kit/damage/PlayerCharacter.h")
    // Exactly that class: a class derived from it does not count.
    if (typeid(*this) == typeid(PlayerCharacter))
        return static_cast<PlayerCharacter*>(this);
#endif
    return nullptr;
}

} // namespace Korvane
