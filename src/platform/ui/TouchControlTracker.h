#pragma once
// Follows the fingers on the on-screen touch controls and feeds their named axes and
// buttons. A finger belongs to the control it began on until it lifts, so a thumb may
// slide off the stick or the fire button without letting go.
#include "platform/input/InputState.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/TouchControlDef.h"

#include <functional>
#include <span>
#include <vector>

namespace fen {

class TouchControlTracker {
public:
    struct ControlState {
        // The finger on it, or -1.
        int fingerId = -1;
        // Screen pixels: where a stick is centred.
        glm::vec2 origin{0.0f};
        // Stick: -1..1 per axis; drag: this frame's value; button: 1 while held.
        glm::vec2 value{0.0f};
    };

    void SetControls(std::vector<TouchControlDef> controls);
    const std::vector<TouchControlDef>& controls() const { return m_Controls; }
    const ControlState& state(size_t index) const { return m_States[index]; }
    // Makes every axis and button name of the controls known to the input layer.
    void DeclareNames(InputState& input) const;

    // Runs once per frame after the touches were sampled. placements[i] is where control i
    // is on the screen; claimedByUi tells fingers that began on an interactable UI element.
    void Update(InputState& input, std::span<const RectPlacement> placements, float pixelsPerDp,
                const std::function<bool(int fingerId)>& claimedByUi = {});
    // Lets go of every control (hidden controls, pause) and zeroes what they feed.
    void ReleaseAll(InputState& input);

private:
    void Publish(InputState& input, size_t index) const;

    std::vector<TouchControlDef> m_Controls;
    std::vector<ControlState> m_States;
};

} // namespace fen
