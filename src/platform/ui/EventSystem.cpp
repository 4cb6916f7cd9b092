/*
 * Each frame Process turns the mouse and the touches into Press, Drag and Release calls by pointer
 * id. Press remembers the control it hit in that pointer's slot, later drags go to that control
 * wherever the pointer moves, and Release ends the press and frees the slot.
 */
#include "platform/ui/EventSystem.h"

#include "platform/input/InputState.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace fen {

// An active slot with this id wins over a free one, so an id never holds two. With all 16 taken,
// create yields null and Press ignores the pointer.
EventSystem::Pointer* EventSystem::Slot(int id, bool create) {
    for (Pointer& p : m_Pointers)
        if (p.active && p.id == id)
            return &p;
    if (!create)
        return nullptr;
    for (Pointer& p : m_Pointers)
        if (!p.active) {
            p = Pointer{};
            p.id = id;
            p.active = true;
            return &p;
        }
    return nullptr;
}

// False again once the pointer is released, because Release resets its slot.
bool EventSystem::IsPointerOverUi(int pointerId) const {
    for (const Pointer& p : m_Pointers)
        if (p.active && p.id == pointerId)
            return p.overUi;
    return false;
}

void EventSystem::Press(UiSystem& ui, int id, glm::vec2 at) {
    Pointer* p = Slot(id, true);
    if (!p)
        return;
    const UiElement* hit = ui.HitTest(at);
    Selectable* target = hit ? hit->handler : nullptr;
    // Set before the interactable check, so a disabled control on top still counts as UI and the
    // mouse press is claimed.
    p->overUi = target != nullptr;
    if (target && target->IsInteractable()) {
        p->pressed = Handle<Selectable>(target);
        target->PointerDown(at);
    }
}

void EventSystem::Drag(int id, glm::vec2 at) {
    if (Pointer* p = Slot(id, false))
        if (Selectable* s = p->pressed.Get())
            s->PointerDrag(at);
}

void EventSystem::Release(UiSystem& ui, int id, glm::vec2 at, bool canClick) {
    Pointer* p = Slot(id, false);
    if (!p)
        return;
    if (Selectable* s = p->pressed.Get()) {
        const UiElement* hit = canClick ? ui.HitTest(at) : nullptr;
        // PointerUp is called even without a click, so the control can end its pressed state.
        s->PointerUp(hit && hit->handler == s);
    }
    *p = Pointer{};
}

void EventSystem::Process(UiSystem& ui, InputState& input) {
    // A locked pointer aims the game; it does not press the UI.
    if (input.cursorLockState() != ECursorLockMode::Locked) {
        const glm::vec2 at = input.mousePosition();
        if (input.RawMouseButtonDown(0)) {
            Press(ui, kMousePointer, at);
            if (IsPointerOverUi(kMousePointer))
                input.ClaimMousePress(0);
        } else if (input.RawMouseButton(0)) {
            Drag(kMousePointer, at);
        }
        // Not an else branch: a press and release within one frame must both be handled.
        if (input.RawMouseButtonUp(0))
            Release(ui, kMousePointer, at, true);
    } else if (Slot(kMousePointer, false)) {
        // Locking the pointer mid-press ends that press without a click.
        Release(ui, kMousePointer, input.mousePosition(), false);
    }
    for (const Touch& t : input.touches()) {
        switch (t.phase) {
        case ETouchPhase::Began: Press(ui, t.fingerId, t.position); break;
        case ETouchPhase::Moved:
        case ETouchPhase::Stationary: Drag(t.fingerId, t.position); break;
        case ETouchPhase::Ended: Release(ui, t.fingerId, t.position, true); break;
        case ETouchPhase::Canceled: Release(ui, t.fingerId, t.position, false); break;
        }
    }
}

} // namespace fen
