/*
 * Adds the click event to the fields taken over from Selectable.
 */
#include "platform/ui/Button.h"

#include "platform/core/Reflect.h"

namespace fen {

void Button::Reflect(TypeBuilder<Button>& t) {
    t.Inherit<Selectable>();
    t.Field("onClick", &Button::onClick);
}

} // namespace fen
