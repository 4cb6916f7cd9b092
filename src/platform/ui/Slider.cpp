/*
 * Maps a pointer position or a set value to a number in the range, and that number to the anchors
 * of the fill and handle. Setters and drags all pass through Set, which clamps, stores, updates
 * the visuals and then raises the event. Only anchors are written here, so the new look appears at
 * the next layout step.
 */
#include "platform/ui/Slider.h"

#include "platform/core/Reflect.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace fen {

void Slider::Reflect(TypeBuilder<Slider>& t) {
    t.Inherit<Selectable>();
    // Read as plain fields: loading must not raise change events; OnCreate clamps.
    t.Field("minValue", &Slider::m_MinValue)
        .Field("maxValue", &Slider::m_MaxValue)
        .Field("wholeNumbers", &Slider::m_WholeNumbers)
        .Field("value", &Slider::m_Value)
        .Field("direction", &Slider::direction)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::OnCreate() {
    // Clamped directly and not through Set, so correcting a loaded value raises no event.
    m_Value = Clamp(m_Value);
    UpdateVisuals();
}

void Slider::minValue(float v) {
    m_MinValue = v;
    Set(m_Value, true);
}

void Slider::maxValue(float v) {
    m_MaxValue = v;
    Set(m_Value, true);
}

void Slider::wholeNumbers(bool v) {
    m_WholeNumbers = v;
    Set(m_Value, true);
}

float Slider::Clamp(float v) const {
    // The ends may be given in reverse order, while std::clamp requires the lower one first.
    const float lo = std::min(m_MinValue, m_MaxValue);
    const float hi = std::max(m_MinValue, m_MaxValue);
    v = std::clamp(v, lo, hi);
    // Rounding to the nearest whole number, ties to even, as everywhere in the engine.
    return m_WholeNumbers ? std::nearbyint(v) : v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    // An unchanged value can still need new visuals: 5 in 0..10 sits at 0.5, but at 0.25 once the
    // maximum becomes 20.
    if (clamped == m_Value) {
        UpdateVisuals();
        return;
    }
    m_Value = clamped;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(m_Value);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start.
    if (m_MaxValue == m_MinValue)
        return 0.0f;
    return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::normalizedValue(float t) { value(m_MinValue + (m_MaxValue - m_MinValue) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::DragTo(glm::vec2 screen) {
    const RectTransform* rt = rectTransform();
    if (!rt || !rt->laidOut())
        return;
    const glm::vec2 local = rt->placement().ScreenToLocal(screen);
    const UiRect& r = rt->rect();
    const bool vertical = direction == ESliderDirection::BottomToTop || direction == ESliderDirection::TopToBottom;
    const float span = vertical ? r.height() : r.width();
    if (span <= 0.0f)
        return;
    float t = vertical ? (local.y - r.min.y) / span : (local.x - r.min.x) / span;
    // With r.min.x at -100, a width of 200 and local.x at 50, t is 0.75; right to left turns it
    // into 0.25.
    if (direction == ESliderDirection::RightToLeft || direction == ESliderDirection::TopToBottom)
        t = 1.0f - t;
    normalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool vertical = direction == ESliderDirection::BottomToTop || direction == ESliderDirection::TopToBottom;
    const bool reverse = direction == ESliderDirection::RightToLeft || direction == ESliderDirection::TopToBottom;
    const int axis = vertical ? 1 : 0;
    // Only the sliding axis is written, so the anchors across it keep their layout. At t 0.25 the
    // fill covers 0..0.25, or 0.75..1 when reversed.
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin[axis] = reverse ? 1.0f - t : 0.0f;
        fill->anchorMax[axis] = reverse ? 1.0f : t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        const float at = reverse ? 1.0f - t : t;
        handle->anchorMin[axis] = at;
        handle->anchorMax[axis] = at;
    }
}

} // namespace fen
