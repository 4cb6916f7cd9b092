#pragma once
// Base of the controls a pointer can press (button, slider, toggle, drop-down). Only an
// interactable, enabled control on an active object takes presses; the dispatcher
// sends it down / drag / up, and a release over the same control is a click.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

#include <glm/vec2.hpp>

namespace fen {

template <class T> class TypeBuilder;
class Image;
class RectTransform;

class Selectable : public Behaviour {
public:
    bool interactable = true;
    // Tints of the target graphic by state.
    Color normalColor = Color::white;
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // The image tinted; the image on the same object when not set.
    Handle<Image> targetGraphic;

    static void Reflect(TypeBuilder<Selectable>& t);

    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    bool pressed() const { return m_Presses > 0; }
    Color currentTint() const;
    RectTransform* rectTransform() const;

    // From the event dispatcher (screen pixels, y up).
    void PointerDown(glm::vec2 screen);
    void PointerDrag(glm::vec2 screen);
    void PointerUp(bool releasedOver);

    void OnDisable() override { m_Presses = 0; }

protected:
    virtual void OnPressed(glm::vec2 screen) { (void)screen; }
    virtual void OnDragged(glm::vec2 screen) { (void)screen; }
    // A press released over this control.
    virtual void OnClick() {}

private:
    int m_Presses = 0;
};

} // namespace fen
