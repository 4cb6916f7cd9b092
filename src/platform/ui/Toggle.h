#pragma once
// An on/off switch flipped by a click; changing it raises onValueChanged, also when
// code sets it.
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace fen {

template <class T> class TypeBuilder;
class GameObject;

class Toggle : public Selectable {
public:
    // Shown while on (a check mark).
    Handle<GameObject> graphicObject;
    EventOf<bool> onValueChanged;

    static void Reflect(TypeBuilder<Toggle>& t);

    bool isOn() const { return m_IsOn; }
    void isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }

    void OnCreate() override { UpdateVisuals(); }

protected:
    void OnClick() override { isOn(!m_IsOn); }

private:
    void Set(bool on, bool notify);
    void UpdateVisuals();

    bool m_IsOn = true;
};

} // namespace fen
