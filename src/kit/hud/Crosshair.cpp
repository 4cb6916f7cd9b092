/*
 * Drives the aiming marks by writing sprites, sizes, colours and positions into UI parts that a
 * template supplies. AwakeCrosshair has to run first: it finds the images that the colour and
 * sprite calls write to, and stores the HUD that UpdatePosition asks whether it is showing.
 * Handles are resolved again on each call, so a part that is missing or gone is skipped while the
 * rest still update.
 */
#include "kit/hud/Crosshair.h"

#include "kit/hud/HudElements.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Korvane {

using ECrosshair::EColor;
using ECrosshair::EPointMode;
using ECrosshair::EView;

namespace {

fen::Image* ImageOn(const fen::Handle<fen::RectTransform>& rt) {
    fen::RectTransform* r = rt.Get();
    return r ? r->gameObject().GetComponent<fen::Image>() : nullptr;
}

void SetObjectActive(const fen::Handle<fen::RectTransform>& rt, bool value) {
    if (fen::RectTransform* r = rt.Get())
        r->gameObject().SetActive(value);
}

void Place(const fen::Handle<fen::RectTransform>& rt, float x, float y) {
    if (fen::RectTransform* r = rt.Get())
        r->anchoredPosition3D({x, y, 0.0f});
}

} // namespace

void Crosshair::Reflect(fen::TypeBuilder<Crosshair>& t) {
    t.Field("normalColor", &Crosshair::normalColor)
        .Field("damagerColor", &Crosshair::damagerColor)
        .Field("onDamageColor", &Crosshair::onDamageColor)
        .Field("bigPoint", &Crosshair::bigPoint)
        .Field("smallPoint", &Crosshair::smallPoint)
        .Field("cancelIcon", &Crosshair::cancelIcon)
        .Field("handIcon", &Crosshair::handIcon)
        .Field("swapIcon", &Crosshair::swapIcon)
        .Field("ammoIcon", &Crosshair::ammoIcon)
        .Field("healthIcon", &Crosshair::healthIcon)
        .Field("pointRT", &Crosshair::pointRT)
        .Field("upRT", &Crosshair::upRT)
        .Field("downRT", &Crosshair::downRT)
        .Field("leftRT", &Crosshair::leftRT)
        .Field("rightRT", &Crosshair::rightRT)
        .Field("damageIndicator", &Crosshair::damageIndicator);
}

HudElements* Crosshair::parent() const { return m_Parent.Get(); }

void Crosshair::AwakeCrosshair(HudElements& owner) {
    // The images must be found before SetColor below, which tints through these handles and would
    // otherwise reach none of them.
    pointImg = ImageOn(pointRT);
    upImg = ImageOn(upRT);
    downImg = ImageOn(downRT);
    leftImg = ImageOn(leftRT);
    rightImg = ImageOn(rightRT);
    // Fully transparent at the start, so the hit mark stays unseen until a hit tints it.
    if (fen::Image* indicator = damageIndicator.Get())
        indicator->color = fen::Color(0.0f, 0.0f, 0.0f, 0.0f);
    SetColor(EColor::Normal);
    m_Parent = &owner;
}

// Sets all five parts on every call, so no earlier view lingers: Cross turns the point off and the
// lines on, OFF turns everything off.
void Crosshair::SetActive(EView view) {
    const bool point = view == EView::Point || view == EView::ALL;
    const bool lines = view == EView::Cross || view == EView::ALL;
    SetObjectActive(pointRT, point);
    SetObjectActive(upRT, lines);
    SetObjectActive(downRT, lines);
    SetObjectActive(leftRT, lines);
    SetObjectActive(rightRT, lines);
}

// The two dots change only size and sprite and leave visibility alone. The icon modes also switch
// to the Point view, which hides the four lines; going back to a dot does not bring them back,
// that takes a SetActive call.
void Crosshair::SetPointSprite(EPointMode mode) {
    fen::RectTransform* point = pointRT.Get();
    fen::Image* img = pointImg.Get();
    const auto show = [&](float size, const std::string& sprite) {
        if (point)
            point->sizeDelta = {size, size};
        if (img && img->sprite != sprite)
            img->sprite = sprite;
    };
    switch (mode) {
    case EPointMode::SmallPoint: show(2.0f, smallPoint); return;
    case EPointMode::BigPoint: show(10.0f, bigPoint); return;
    default: break;
    }
    if (point)
        point->sizeDelta = {64.0f, 64.0f};
    SetActive(EView::Point);
    // Stays null for a value without an icon, and the sprite then keeps what it had.
    const std::string* icon = nullptr;
    switch (mode) {
    case EPointMode::Cancel: icon = &cancelIcon; break;
    case EPointMode::Hand: icon = &handIcon; break;
    case EPointMode::Swap: icon = &swapIcon; break;
    case EPointMode::Ammo: icon = &ammoIcon; break;
    case EPointMode::Health: icon = &healthIcon; break;
    default: break;
    }
    if (icon && img && img->sprite != *icon)
        img->sprite = *icon;
}

// Does nothing before the wake-up or while the HUD is hidden, so the lines keep their last places.
// The spread is the full gap between opposite lines: 40 puts the upper line at (0, 20) and the
// left one at (-20, 0).
void Crosshair::UpdatePosition(float spread) {
    const HudElements* owner = m_Parent.Get();
    if (!owner || !owner->isActive())
        return;
    const float half = spread / 2.0f;
    Place(upRT, 0.0f, half);
    Place(downRT, 0.0f, -half);
    Place(leftRT, -half, 0.0f);
    Place(rightRT, half, 0.0f);
}

void Crosshair::SetColor(EColor type) {
    // Recorded even when no image is there to tint, so currentColorType() reports the last
    // request.
    m_CurrentColorType = type;
    const fen::Color c = type == EColor::Damager ? damagerColor : normalColor;
    for (const fen::Handle<fen::Image>* h : {&pointImg, &upImg, &downImg, &leftImg, &rightImg})
        if (fen::Image* img = h->Get())
            img->color = c;
}

} // namespace Korvane
