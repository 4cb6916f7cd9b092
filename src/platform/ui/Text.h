#pragma once
// A text in its rectangle: size in canvas units, colour, alignment, font by name (the
// renderer falls back to its default font and reports a missing one).
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/ui/UiEnums.h"

#include <cstdint>
#include <string>

namespace fen {

template <class T> class TypeBuilder;

class Text : public Behaviour {
public:
    std::string text;
    float fontSize = 14.0f;
    Color color = Color::black;
    ETextAnchor alignment = ETextAnchor::UpperLeft;
    std::string font;
    bool wrap = true;
    bool raycastTarget = false;

    static void Reflect(TypeBuilder<Text>& t);

    void color32(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) { color = Color::FromBytes(r, g, b, a); }
};

} // namespace fen
