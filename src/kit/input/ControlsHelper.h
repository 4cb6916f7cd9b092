#pragma once
// Shows and hides a help text with F1: the controls of the device in use (keyboard and
// mouse, gamepad or touch), written from the input registry, so the player's own keys
// appear as soon as they are bound.
#include "platform/core/Component.h"
#include "platform/input/InputState.h"

#include <string>

namespace fen {
template <class T> class TypeBuilder;
class Text;
} // namespace fen

namespace Korvane {

class ControlsHelper : public fen::Behaviour {
public:
    fen::Handle<fen::Text> helpText;

    static void Reflect(fen::TypeBuilder<ControlsHelper>& t);

    // The help for one kind of device, one control per line.
    static std::string HelpText(fen::EInputDevice device);

    void OnCreate() override;
    void OnFrame() override;

private:
    void Refresh(fen::EInputDevice device);

    fen::EInputDevice m_Shown = fen::EInputDevice::KeyboardMouse;
};

} // namespace Korvane
