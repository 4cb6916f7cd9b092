/*
 * Tracks how many pointers hold a control and turns them into presses, drags and clicks for the
 * derived controls. The count rises in PointerDown, falls in PointerUp and is cleared on disable,
 * so a release after that does nothing.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/Reflect.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace fen {

void Selectable::Reflect(TypeBuilder<Selectable>& t) {
    t.Field("interactable", &Selectable::interactable)
        .Field("normalColor", &Selectable::normalColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

Color Selectable::currentTint() const {
    if (!IsInteractable())
        return disabledColor;
    return pressed() ? pressedColor : normalColor;
}

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

void Selectable::PointerDown(glm::vec2 screen) {
    if (!IsInteractable())
        return;
    ++m_Presses;
    OnPressed(screen);
}

void Selectable::PointerDrag(glm::vec2 screen) {
    if (m_Presses > 0 && IsInteractable())
        OnDragged(screen);
}

void Selectable::PointerUp(bool releasedOver) {
    if (m_Presses == 0)
        return;
    // Lowered before the click and even when the control has become non-interactable; otherwise
    // pressed() would stay true.
    --m_Presses;
    if (releasedOver && IsInteractable()) {
        // The click handler runs with or without a current UiSystem.
        if (UiSystem* ui = UiSystem::Current())
            ui->NoteClick(*this);
        OnClick();
    }
}

} // namespace fen
