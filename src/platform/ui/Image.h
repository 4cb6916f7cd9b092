#pragma once
// A coloured rectangle, optionally showing a sprite by name (the renderer loads it and
// reports a missing one), optionally filled only in part.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/UiEnums.h"

#include <cstdint>
#include <string>

namespace fen {

template <class T> class TypeBuilder;

class Image : public Behaviour {
public:
    Color color = Color::white;
    std::string sprite;
    EImageFill fillMethod = EImageFill::None;
    // 0..1 of the image shown when filled.
    float fillAmount = 1.0f;
    // Fill from the right (horizontal), the top (vertical) or clockwise (radial) instead.
    bool fillReverse = false;
    // Takes pointer presses (and blocks what lies below).
    bool raycastTarget = true;

    static void Reflect(TypeBuilder<Image>& t);

    // Colour from 8-bit channels, each / 255.
    void color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { color = Color::FromBytes(r, g, b, a); }
    // The colour drawn: color times the tint a button or slider gives it for its state.
    Color drawColor() const { return color * tint; }

    // Set by the Selectable that uses this image as its target graphic.
    Color tint = Color::white;
};

} // namespace fen
