#pragma once
// The autoplay hunter's hands: the same look, fire, zoom and reload a player gives with the
// mouse and keyboard, a gamepad, or the on-screen touch controls, fed to the input layer as
// that device's own events. The hunter chooses what to do; this only says it one way.
#include "game/AutoplayConfig.h"

#include <glm/vec2.hpp>

#include <cstdint>

namespace fen {
class Engine;
class InputState;
} // namespace fen

namespace fen::game {

class AutoplayControls {
public:
    explicit AutoplayControls(AutoplayDevice device) : m_Device(device) {}
    AutoplayDevice device() const { return m_Device; }

    // First thing each frame: a tap lasts one frame, so what was pressed last frame is let go.
    void Release(InputState& in);
    // Turns the view by amount in the device's own units (mouse pixels, stick deflection,
    // finger pixels on the look area); returns what was sent, after the device's limits.
    glm::vec2 Look(Engine& engine, InputState& in, glm::vec2 amount);
    void Fire(Engine& engine, InputState& in);
    void Reload(Engine& engine, InputState& in);
    void Zoom(Engine& engine, InputState& in, bool held);
    // At a level's end: every held control let go.
    void LetGo(InputState& in);
    // The mouse captures the cursor with a click before the look follows it; a stick and a
    // finger need no capture.
    bool needsCursorLock() const { return m_Device == AutoplayDevice::Mouse; }
    // The most one frame's look can send.
    float lookLimit() const;

private:
    // Screen pixels of the named on-screen control's centre; false when there is none.
    bool ControlCentre(Engine& engine, const char* name, glm::vec2& centre) const;
    void Tap(Engine& engine, InputState& in, const char* control, std::int64_t finger, int& frames);
    int holdFrames() const { return m_Device == AutoplayDevice::Mouse ? 1 : 3; }

    AutoplayDevice m_Device;
    // Frames a pull or a tap is still held. A key or a mouse button reads as pressed in
    // the frame it goes down; a trigger or a touch button is read through an action axis,
    // which needs two frames past its threshold.
    int m_FireFrames = 0, m_ReloadFrames = 0;
    bool m_ZoomHeld = false;
    // The finger on the look area, where it is now and where it went down.
    bool m_LookDown = false;
    glm::vec2 m_LookAt{0.0f}, m_LookHome{0.0f};
};

} // namespace fen::game
