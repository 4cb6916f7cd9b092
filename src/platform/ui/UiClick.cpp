// The console's "click PATH": the same hit test and press rules as a person's click
// at the control's centre, so a script cannot press what a player could not.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace fen {

CommandResult UiSystem::Click(std::string_view path) {
    GameObject* go = m_Engine.Find(path);
    const std::string name(path);
    if (!go)
        return CommandResult::Fail("no object at " + name);
    if (!go->activeInHierarchy())
        return CommandResult::Fail(name + " is hidden");
    Selectable* control = go->GetComponent<Selectable>();
    if (!control)
        return CommandResult::Fail(name + " is not a button or other control");
    if (!control->IsInteractable())
        return CommandResult::Fail(name + " is not interactable");
    Refresh();
    const UiElement* element = FindElement(*go);
    if (!element)
        return CommandResult::Fail(name + " is not on a shown canvas");
    const RectPlacement& p = *element->placement;
    const glm::vec2 at = (p.corners[0] + p.corners[1] + p.corners[2] + p.corners[3]) * 0.25f;
    const UiElement* hit = HitTest(at);
    if (!hit || hit->handler != control) {
        const std::string over = !hit           ? std::string("nothing that takes presses")
                                 : hit->handler ? hit->handler->gameObject().path()
                                                : hit->object->path();
        return CommandResult::Fail(name + " is covered by " + over);
    }
    control->PointerDown(at);
    control->PointerUp(true);
    return CommandResult::Ok("clicked " + name);
}

} // namespace fen
