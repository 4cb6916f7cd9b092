/*
 * Blends two colours channel by channel, alpha included; the clamped form only limits t before
 * handing over to the unclamped one.
 */
#include "platform/math/Color.h"

#include "platform/math/Math.h"

namespace fen {

Color Color::Lerp(const Color& from, const Color& to, float t) { return LerpUnclamped(from, to, Math::Clamp01(t)); }

Color Color::LerpUnclamped(const Color& from, const Color& to, float t) {
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

} // namespace fen
