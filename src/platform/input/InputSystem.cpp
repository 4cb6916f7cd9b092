#include "platform/input/InputSystem.h"

namespace fen {
namespace {
InputSystem* s_Current = nullptr;
}

InputSystem::InputSystem() : m_Previous(s_Current)
{
    s_Current = this;
    RegisterInputCommands();
}

InputSystem::~InputSystem()
{
    if (s_Current == this)
        s_Current = m_Previous;
}

InputSystem* InputSystem::Current() { return s_Current; }

void InputSystem::OnSampleInput()
{
    m_State.Sample();
    m_State.ApplyCursorToSdl();
}

void InputSystem::OnSceneUnloading()
{
    // Script-set axes and buttons belong to the scene that used them; keys stay held.
    m_State.cursorLockState(ECursorLockMode::None);
    m_State.cursorVisible(true);
}

void RegisterInputTypes() { RegisterInputCommands(); }

} // namespace fen
