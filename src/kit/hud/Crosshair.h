#pragma once
// The HUD's crosshair: a centre point and four lines whose distance from the centre
// follows the weapon's spread, coloured while a live target is under the aim, and the
// hit indicator flashed when the player's shot damages something. A plain record owned
// by the HUD; the template fills its references.
#include "kit/hud/ECrosshair.h"
#include "platform/core/Handle.h"
#include "platform/math/Color.h"

#include <string>

namespace fen {
template <class T> class TypeBuilder;
class Image;
class RectTransform;
} // namespace fen

namespace Korvane {

class HudElements;

class Crosshair {
public:
    fen::Color normalColor = fen::Color::FromBytes(255, 255, 255, 168);
    fen::Color damagerColor = fen::Color::FromBytes(255, 146, 38, 168);
    fen::Color onDamageColor = fen::Color::FromBytes(255, 0, 0, 168);
    // Sprites by texture name.
    std::string bigPoint, smallPoint, cancelIcon, handIcon, swapIcon, ammoIcon, healthIcon;
    fen::Handle<fen::RectTransform> pointRT, upRT, downRT, leftRT, rightRT;
    fen::Handle<fen::Image> damageIndicator;
    // Found at the wake-up on the five rectangles.
    fen::Handle<fen::Image> pointImg, upImg, downImg, leftImg, rightImg;

    static void Reflect(fen::TypeBuilder<Crosshair>& t);

    ECrosshair::EColor currentColorType() const { return m_CurrentColorType; }
    HudElements* parent() const;

    void AwakeCrosshair(HudElements& owner);
    void SetActive(ECrosshair::EView view);
    void SetPointSprite(ECrosshair::EPointMode mode);
    void UpdatePosition(float spread);
    void SetColor(ECrosshair::EColor type);

private:
    ECrosshair::EColor m_CurrentColorType = ECrosshair::EColor::Normal;
    fen::Handle<HudElements> m_Parent;
};

} // namespace Korvane
