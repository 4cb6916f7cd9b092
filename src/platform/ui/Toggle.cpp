/*
 * Holds an on/off state and shows or hides a graphic object to match. Clicks and setters share
 * Set, which ignores an unchanged value and updates the graphic before raising the event.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace fen {

void Toggle::Reflect(TypeBuilder<Toggle>& t) {
    t.Inherit<Selectable>();
    t.Field("isOn", &Toggle::m_IsOn)
        .Field("graphic", &Toggle::graphicObject)
        .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_IsOn)
        return;
    m_IsOn = on;
    UpdateVisuals();
    if (notify)
        onValueChanged.Invoke(m_IsOn);
}

void Toggle::UpdateVisuals() {
    if (GameObject* g = graphicObject.Get())
        if (g->activeSelf() != m_IsOn)
            g->SetActive(m_IsOn);
}

} // namespace fen
