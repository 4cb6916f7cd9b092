/*
 * Makes the four visibility methods callable by name, which is how listeners in scene data reach
 * them.
 */
#include "platform/ui/ActiveSwitch.h"

#include "platform/core/Reflect.h"

namespace fen {

void ActiveSwitch::Reflect(TypeBuilder<ActiveSwitch>& t) {
    t.Method("Show", &ActiveSwitch::Show)
        .Method("Hide", &ActiveSwitch::Hide)
        .Method("Toggle", &ActiveSwitch::Toggle)
        .Method("SetActive", &ActiveSwitch::SetActive);
}

} // namespace fen
