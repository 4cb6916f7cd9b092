#pragma once
// The on-screen touch controls: laid out by a data asset (content/resources/
// TouchControls.json by default), drawn as images on their own canvas, feeding the
// input layer's named axes and buttons. A finger first on a UI control is left to the UI.
#include "platform/core/Component.h"
#include "platform/ui/TouchControlTracker.h"

#include <string>
#include <vector>

namespace fen {

template <class T> class TypeBuilder;
class EventSystem;
class InputState;
class RectTransform;

class TouchControls : public Behaviour {
public:
    // Name of the layout data asset.
    std::string layout = "TouchControls";
    // Keep the controls out of sight until the first touch (a desktop never shows them).
    bool hideUntilTouched = true;

    static void Reflect(TypeBuilder<TouchControls>& t);

    const TouchControlTracker& tracker() const { return m_Tracker; }
    bool loaded() const { return m_Loaded; }
    bool shown() const { return m_Shown; }

    // Once per frame, from the UI system inside the input phase.
    void Track(InputState& input, const EventSystem* events);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Build();
    void Show(bool shown);

    TouchControlTracker m_Tracker;
    std::vector<RectPlacement> m_Placements;
    std::vector<Handle<RectTransform>> m_Knobs;
    std::vector<Handle<GameObject>> m_Visuals;
    bool m_Loaded = false;
    bool m_Shown = false;
};

} // namespace fen
