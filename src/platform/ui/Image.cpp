/*
 * Binds the image's data fields to names for reflection, leaving out tint, which is set at run
 * time and not loaded.
 */
#include "platform/ui/Image.h"

#include "platform/core/Reflect.h"

namespace fen {

void Image::Reflect(TypeBuilder<Image>& t) {
    t.Field("color", &Image::color)
        .Field("sprite", &Image::sprite)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillReverse", &Image::fillReverse)
        .Field("raycastTarget", &Image::raycastTarget);
}

} // namespace fen
