#pragma once
// The scene's UI event dispatcher: the left mouse button and every finger press the
// topmost element under them; the press goes to the control that element belongs to
// when that control is interactable, and a release over the same control clicks it.
// Hidden objects, disabled and non-interactable controls never receive presses; a
// non-interactable control on top still swallows them.
#include "platform/core/Component.h"

#include <glm/vec2.hpp>

#include <array>

namespace fen {

template <class T> class TypeBuilder;
class InputState;
class Selectable;
class UiSystem;

class EventSystem : public Component {
public:
    static constexpr int kMousePointer = -1;

    static void Reflect(TypeBuilder<EventSystem>& t) { (void)t; }

    // Whether the press of this pointer (kMousePointer or a finger id) began on a control.
    bool IsPointerOverUi(int pointerId) const;
    // One frame of pointer routing, after the input was sampled and the UI laid out.
    void Process(UiSystem& ui, InputState& input);

private:
    struct Pointer {
        int id = 0;
        bool active = false;
        bool overUi = false;
        Handle<Selectable> pressed;
    };
    Pointer* Slot(int id, bool create);
    void Press(UiSystem& ui, int id, glm::vec2 at);
    void Drag(int id, glm::vec2 at);
    void Release(UiSystem& ui, int id, glm::vec2 at, bool canClick);

    std::array<Pointer, 16> m_Pointers{};
};

} // namespace fen
