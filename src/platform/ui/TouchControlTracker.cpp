/*
 * Assigns fingers to on-screen controls and publishes the result as named axes and buttons. Update
 * works in a fixed order: lifted fingers free their controls, new fingers claim free ones, then
 * each placed control computes and publishes its value. Controls, states and placements are
 * matched by index, so placements must come in the order given to SetControls. A finger keeps its
 * control until it lifts, even when it slides outside.
 */
#include "platform/ui/TouchControlTracker.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace fen {
namespace {

const Touch* FindFinger(std::span<const Touch> touches, int fingerId) {
    for (const Touch& t : touches)
        if (t.fingerId == fingerId)
            return &t;
    return nullptr;
}

glm::vec2 ScreenCenter(const RectPlacement& p) {
    const glm::vec3 c = p.toScreen * glm::vec3(p.rect.center(), 1.0f);
    return {c.x, c.y};
}

} // namespace

void TouchControlTracker::SetControls(std::vector<TouchControlDef> controls) {
    m_Controls = std::move(controls);
    // Fingers and values start over, and nothing is published here. Releasing names still held is
    // the job of ReleaseAll, which needs the old controls in the list.
    m_States.assign(m_Controls.size(), ControlState{});
}

void TouchControlTracker::DeclareNames(InputState& input) const {
    for (const TouchControlDef& c : m_Controls) {
        input.Declare(c.axisX);
        input.Declare(c.axisY);
        input.Declare(c.button);
    }
}

void TouchControlTracker::Update(InputState& input, std::span<const RectPlacement> placements, float pixelsPerDp,
                                 const std::function<bool(int)>& claimedByUi) {
    // Controls without a placement are skipped rather than read past the end of the span.
    const size_t count = std::min(m_Controls.size(), placements.size());
    const std::span<const Touch> touches = input.touches();

    // Fingers that lifted let go of their control.
    for (size_t i = 0; i < count; ++i) {
        ControlState& s = m_States[i];
        if (s.fingerId < 0)
            continue;
        const Touch* t = FindFinger(touches, s.fingerId);
        if (!t || t->phase == ETouchPhase::Ended || t->phase == ETouchPhase::Canceled)
            s.fingerId = -1;
    }
    // New fingers take the topmost free control under them (later controls lie on top).
    for (const Touch& t : touches) {
        if (t.phase != ETouchPhase::Began || (claimedByUi && claimedByUi(t.fingerId)))
            continue;
        // Testing before the decrement lets the unsigned index stop at 0: a count of 3 visits 2,
        // 1, 0.
        for (size_t i = count; i-- > 0;) {
            ControlState& s = m_States[i];
            // An occupied control doesn't block; the finger goes on to a free one beneath it.
            if (s.fingerId >= 0 || !placements[i].Contains(t.position))
                continue;
            s.fingerId = t.fingerId;
            // The origin stays fixed for the whole hold, since the stick's offset is measured from
            // it each frame.
            s.origin = m_Controls[i].floating ? t.position : ScreenCenter(placements[i]);
            break;
        }
    }

    const float dp = pixelsPerDp > 0.0f ? pixelsPerDp : 1.0f;
    for (size_t i = 0; i < count; ++i) {
        ControlState& s = m_States[i];
        const Touch* t = s.fingerId >= 0 ? FindFinger(touches, s.fingerId) : nullptr;
        // Zeroed first, so a control whose finger has gone publishes a centred axis.
        s.value = glm::vec2(0.0f);
        if (t) {
            switch (m_Controls[i].kind) {
            case ETouchControlKind::Stick: {
                const glm::vec2 size = placements[i].screenBounds.size();
                // Bounds of 200 by 160 pixels give a radius of 80, so a finger 40 pixels right of
                // the origin reads 0.5. The floor of 1 prevents a division by zero.
                const float radius = std::max(1.0f, std::min(size.x, size.y) * 0.5f);
                s.value = (t->position - s.origin) / radius;
                const float length = glm::length(s.value);
                // Scaling by the length keeps the direction: (1, 1) becomes about (0.71, 0.71).
                if (length > 1.0f)
                    s.value /= length;
                break;
            }
            // A move of 20 pixels at 2 pixels per dp is 10 dp, which a sensitivity of 0.1 turns
            // into 1.
            case ETouchControlKind::Drag: s.value = t->deltaPosition / dp * m_Controls[i].sensitivity; break;
            case ETouchControlKind::Button: s.value = glm::vec2(1.0f); break;
            }
        }
        Publish(input, i);
    }
}

void TouchControlTracker::ReleaseAll(InputState& input) {
    for (size_t i = 0; i < m_States.size(); ++i) {
        // Cleared before Publish, which reads the finger to decide whether a button is held.
        m_States[i].fingerId = -1;
        m_States[i].value = glm::vec2(0.0f);
        Publish(input, i);
    }
}

void TouchControlTracker::Publish(InputState& input, size_t index) const {
    const TouchControlDef& c = m_Controls[index];
    const ControlState& s = m_States[index];
    if (c.kind == ETouchControlKind::Button) {
        input.SetButton(c.button, s.fingerId >= 0);
        return;
    }
    if (!c.axisX.empty())
        input.SetAxis(c.axisX, s.value.x);
    if (!c.axisY.empty())
        input.SetAxis(c.axisY, s.value.y);
    if (!c.button.empty())
        input.SetButton(c.button, s.fingerId >= 0);
}

} // namespace fen
