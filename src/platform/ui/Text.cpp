/*
 * Binds the text's content, font, style, wrapping and raycast setting to names, so reflection can
 * reach these members directly.
 */
#include "platform/ui/Text.h"

#include "platform/core/Reflect.h"

namespace fen {

void Text::Reflect(TypeBuilder<Text>& t) {
    t.Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("font", &Text::font)
        .Field("wrap", &Text::wrap)
        .Field("raycastTarget", &Text::raycastTarget);
}

} // namespace fen
