/*
 * Keeps a single registry of actions and axes, loads it on the first call that needs it, and
 * serves binding, running and querying from the same records. A bind stores a callback in one list
 * of a record and raises that list's flag; the Run functions look at the flag first, then at keys
 * or axes, and only then invoke the list. The Get functions use the same key and axis tests but
 * ignore flags and lists, so they work for actions nobody has bound. Named lookups take the first
 * match, while the Run functions walk whole tables.
 */
#include "kit/input/InputSettings.h"

#include "kit/input/PlayerKeys.h"
#include "platform/base/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Korvane {

std::unique_ptr<InputSettings> InputSettings::s_Instance;
// True once a load was attempted or a registry was handed in, whatever the result; a null
// s_Instance with this set means "missing", not "not loaded yet".
bool InputSettings::s_Tried = false;

namespace {

using Events::ActionHandler;
using Events::AxisHandler;
using Events::HandlerList;

// The flag and list of one event of a record, or nulls for a value that names none.
struct EventSlot {
    // Both pointers aim into a record of the registry, so a slot must not be kept beyond the call
    // that asked for it: Use and Unload destroy the records.
    bool* flag = nullptr;
    HandlerList<ActionHandler>* list = nullptr;
};

EventSlot SlotOf(ActionEvents& events, EActionEvent e) {
    switch (e) {
    case EActionEvent::Down: return {&events.useDown, &events.downHandler};
    case EActionEvent::Press: return {&events.usePress, &events.pressHandler};
    case EActionEvent::Up: return {&events.useUp, &events.upHandler};
    }
    // Reached by a value outside the enumeration, such as 3 cast to EActionEvent. The null flag
    // makes the bind and unbind functions do nothing.
    return {};
}

// The sign of the state picks the record and its phase picks the slot inside it: NegativeUp gives
// axisNegativeEvents.useUp and its upHandler. NONE gives nulls, which is how RunActionAxis passes
// over an axis at rest.
EventSlot SlotOf(ActionData& action, EAxisState s) {
    switch (s) {
    case EAxisState::PositiveDown: return SlotOf(action.axisPositiveEvents, EActionEvent::Down);
    case EAxisState::PositivePress: return SlotOf(action.axisPositiveEvents, EActionEvent::Press);
    case EAxisState::PositiveUp: return SlotOf(action.axisPositiveEvents, EActionEvent::Up);
    case EAxisState::NegativeDown: return SlotOf(action.axisNegativeEvents, EActionEvent::Down);
    case EAxisState::NegativePress: return SlotOf(action.axisNegativeEvents, EActionEvent::Press);
    case EAxisState::NegativeUp: return SlotOf(action.axisNegativeEvents, EActionEvent::Up);
    case EAxisState::NONE: break;
    }
    return {};
}

bool KeyPasses(const fen::InputState* in, int code, EActionEvent e) {
    if (!in)
        return false;
    switch (e) {
    case EActionEvent::Down: return in->GetKeyDown(code);
    case EActionEvent::Press: return in->GetKey(code);
    case EActionEvent::Up: return in->GetKeyUp(code);
    }
    return false;
}

// Keys are judged one by one and the first that passes decides. With two keys of an action held,
// letting go of one passes Up while the other still passes Press. An action without keys gives
// false.
bool AnyKeyPasses(const ActionData& action, EActionEvent e) {
    const fen::InputState* in = fen::Input::state();
    for (int code : action.activeKeys())
        if (KeyPasses(in, code, e))
            return true;
    return false;
}

// Drops the direction: a Down event is met by PositiveDown as well as NegativeDown, so an action
// bound by event does not care which way its axis moved.
bool IsStateOf(EAxisState s, EActionEvent e) {
    switch (e) {
    case EActionEvent::Down: return s == EAxisState::PositiveDown || s == EAxisState::NegativeDown;
    case EActionEvent::Press: return s == EAxisState::PositivePress || s == EAxisState::NegativePress;
    case EActionEvent::Up: return s == EAxisState::PositiveUp || s == EAxisState::NegativeUp;
    }
    return false;
}

// Evaluates the action axes in order until one is in a state of the event.
bool AnyAxisIn(ActionData& action, EActionEvent e) {
    for (ActionAxis& axis : action.actionAxes)
        if (IsStateOf(axis.getAxisState(), e))
            return true;
    return false;
}

bool UsesKeys(EActionType t) { return t == EActionType::KeyCode || t == EActionType::Mixed; }
bool UsesAxes(EActionType t) { return t == EActionType::Axis || t == EActionType::Mixed; }

// The flag goes up even when the callback is already in the list, so after a bind the event is
// sure to be tested.
void Bind(bool& flag, HandlerList<ActionHandler>& list, const ActionHandler& h) {
    flag = true;
    // Binding the same callback twice in a row keeps one.
    if (!list.IsOnly(h))
        list.Add(h);
}

// The flag follows what is left: removing one of two callbacks keeps the event running, removing
// the last one switches it off.
void Unbind(bool& flag, HandlerList<ActionHandler>& list, const ActionHandler& h) {
    list.RemoveLast(h);
    flag = !list.empty();
}

// The registry is checked before the name, so a missing asset is not followed by a "Not Found"
// error for every action asked for. The suffix lets binds and queries word their message
// differently.
ActionData* ActionOrReport(std::string_view name, const char* suffix) {
    if (!InputSettings::rawInstance())
        return nullptr;
    ActionData* a = InputSettings::FindAction(name);
    if (!a)
        fen::Log::Error("Action " + std::string(name) + suffix);
    return a;
}

AxisData* AxisOrReport(std::string_view name) {
    if (!InputSettings::rawInstance())
        return nullptr;
    AxisData* a = InputSettings::FindAxis(name);
    if (!a)
        fen::Log::Error("Axis " + std::string(name) + " Not Found.");
    return a;
}

// Runs one event's list when a key or an action axis passes its test; a Mixed action
// whose key and axis both pass runs it twice.
void RunEvent(ActionData& action, bool& flag, HandlerList<ActionHandler>& list, EActionEvent e) {
    // An event without callbacks costs no key or axis evaluation.
    if (!flag)
        return;
    if (UsesKeys(action.type) && AnyKeyPasses(action, e))
        list.Invoke();
    if (UsesAxes(action.type) && AnyAxisIn(action, e))
        list.Invoke();
    // Taken from the list again after the calls, because a callback may have changed the bindings;
    // an emptied list is then skipped from the next step on.
    flag = !list.empty();
}

} // namespace

InputSettings* InputSettings::rawInstance() {
    if (!s_Tried) {
        // Set before loading, so a failed load is neither repeated nor reported again, and a call
        // made from within the load returns at once instead of starting a second one.
        s_Tried = true;
        if (auto data = fen::Resources::LoadData(AssetName)) {
            std::string error;
            s_Instance = FromJson(*data, error);
            if (!s_Instance)
                fen::Log::Error("InputSettings asset is broken: " + error);
        } else {
            fen::Log::Error("InputSettings asset not found.");
        }
        // The player's stored keys are laid over a registry loaded from the asset. One passed to
        // Use does not get them here, since this block is then skipped.
        if (s_Instance)
            PlayerKeys::ApplyStored(*s_Instance);
    }
    return s_Instance.get();
}

// Destroys the previous registry with its bindings, so pointers and spans taken from it end here.
// Marking the load as tried stops the asset from replacing the given registry, or filling in for a
// null one.
void InputSettings::Use(std::unique_ptr<InputSettings> settings) {
    s_Instance = std::move(settings);
    s_Tried = true;
}

// Bindings live in the records and go with them, so objects have to bind again after the next
// load.
void InputSettings::Unload() {
    s_Instance.reset();
    s_Tried = false;
}

// May trigger the load. The match is exact, including case, and the pointer stays good only while
// this registry and its table stay in place.
ActionData* InputSettings::FindAction(std::string_view name) {
    InputSettings* s = rawInstance();
    if (!s)
        return nullptr;
    for (ActionData& a : s->actionDatabase)
        if (a.name == name)
            return &a;
    return nullptr;
}

AxisData* InputSettings::FindAxis(std::string_view name) {
    InputSettings* s = rawInstance();
    if (!s)
        return nullptr;
    for (AxisData& a : s->axesDatabase)
        if (a.name == name)
            return &a;
    return nullptr;
}

// A missing registry gives an empty span, so callers can loop without a null check. The span views
// the live records, not a copy.
std::span<ActionData> InputSettings::ActionDB() {
    InputSettings* s = rawInstance();
    return s ? std::span<ActionData>(s->actionDatabase) : std::span<ActionData>();
}

std::span<AxisData> InputSettings::AxesDB() {
    InputSettings* s = rawInstance();
    return s ? std::span<AxisData>(s->axesDatabase) : std::span<AxisData>();
}

// An empty callback is ignored and does not raise the flag; an unknown name is logged and changes
// nothing.
void InputSettings::BindAction(std::string_view m_Name, EActionEvent m_Event, const ActionHandler& m_Handler) {
    ActionData* a = ActionOrReport(m_Name, " Not Found.");
    EventSlot slot = a ? SlotOf(a->actionEvents, m_Event) : EventSlot{};
    if (slot.flag && m_Handler)
        Bind(*slot.flag, *slot.list, m_Handler);
}

void InputSettings::UnbindAction(std::string_view m_Name, EActionEvent m_Event, const ActionHandler& m_Handler) {
    ActionData* a = ActionOrReport(m_Name, " Not Found.");
    EventSlot slot = a ? SlotOf(a->actionEvents, m_Event) : EventSlot{};
    if (slot.flag)
        Unbind(*slot.flag, *slot.list, m_Handler);
}

// Stores the callback in the per-direction lists, which RunActionAxis runs and RunActions does
// not. On a KeyCode action the binding is kept but never run, as RunActionAxis skips that type.
void InputSettings::BindActionAxis(std::string_view m_Name, EAxisState m_State, const ActionHandler& m_Handler) {
    ActionData* a = ActionOrReport(m_Name, " Not Found.");
    EventSlot slot = a ? SlotOf(*a, m_State) : EventSlot{};
    if (slot.flag && m_Handler)
        Bind(*slot.flag, *slot.list, m_Handler);
}

void InputSettings::UnbindActionAxis(std::string_view m_Name, EAxisState m_State, const ActionHandler& m_Handler) {
    ActionData* a = ActionOrReport(m_Name, " Not Found.");
    EventSlot slot = a ? SlotOf(*a, m_State) : EventSlot{};
    if (slot.flag)
        Unbind(*slot.flag, *slot.list, m_Handler);
}

void InputSettings::BindAxis(std::string_view m_Name, const AxisHandler& m_Handler) {
    AxisData* a = AxisOrReport(m_Name);
    if (!a || !m_Handler)
        return;
    a->useIt = true;
    if (!a->axisHandler.IsOnly(m_Handler))
        a->axisHandler.Add(m_Handler);
}

void InputSettings::UnbindAxis(std::string_view m_Name, const AxisHandler& m_Handler) {
    AxisData* a = AxisOrReport(m_Name);
    if (!a)
        return;
    a->axisHandler.RemoveLast(m_Handler);
    a->useIt = !a->axisHandler.empty();
}

// Reads s_Instance directly, so an object being torn down does not cause the asset to load; with
// no registry there is nothing bound to drop.
void InputSettings::UnbindOwner(fen::ObjectId owner) {
    if (!owner || !s_Instance)
        return;
    auto drop = [owner](ActionEvents& e) {
        e.downHandler.RemoveOwner(owner);
        e.pressHandler.RemoveOwner(owner);
        e.upHandler.RemoveOwner(owner);
        e.useDown = !e.downHandler.empty();
        e.usePress = !e.pressHandler.empty();
        e.useUp = !e.upHandler.empty();
    };
    for (ActionData& a : s_Instance->actionDatabase) {
        drop(a.actionEvents);
        drop(a.axisPositiveEvents);
        drop(a.axisNegativeEvents);
    }
    for (AxisData& a : s_Instance->axesDatabase) {
        a.axisHandler.RemoveOwner(owner);
        a.useIt = !a.axisHandler.empty();
    }
}

// Callbacks run while the table is being walked, so they must not replace or unload the registry.
// The same holds for RunActionAxis and RunAxis.
void InputSettings::RunActions() {
    InputSettings* s = rawInstance();
    if (!s)
        return;
    for (ActionData& a : s->actionDatabase) {
        ActionEvents& e = a.actionEvents;
        RunEvent(a, e.useDown, e.downHandler, EActionEvent::Down);
        RunEvent(a, e.usePress, e.pressHandler, EActionEvent::Press);
        RunEvent(a, e.useUp, e.upHandler, EActionEvent::Up);
    }
}

void InputSettings::RunActionAxis() {
    InputSettings* s = rawInstance();
    if (!s)
        return;
    for (ActionData& a : s->actionDatabase) {
        if (a.type == EActionType::KeyCode)
            continue;
        for (ActionAxis& axis : a.actionAxes) {
            EventSlot slot = SlotOf(a, axis.getAxisState());
            // An axis whose state has no callbacks does not end the search. If the first axis is
            // in PositivePress with nothing bound and the second is in NegativeDown with a
            // callback, the second one runs.
            if (!slot.flag || !*slot.flag)
                continue;
            slot.list->Invoke();
            *slot.flag = !slot.list->empty();
            // At most one list runs per action and step, so two axes pushed together do not fire
            // the action twice.
            break;
        }
    }
}

void InputSettings::RunAxis() {
    InputSettings* s = rawInstance();
    if (!s)
        return;
    for (AxisData& a : s->axesDatabase) {
        if (!a.useIt)
            continue;
        // Called on every step while bound, also with 0, so a listener learns that the axis came
        // back to rest.
        a.axisHandler.Invoke(GetAxisValue(a));
        a.useIt = !a.axisHandler.empty();
    }
}

bool InputSettings::GetAction(std::string_view m_Name, EActionEvent m_Event) {
    ActionData* a = ActionOrReport(m_Name, " Not Found!");
    // Rejects values beyond Up before any key or axis is evaluated.
    if (!a || m_Event > EActionEvent::Up)
        return false;
    if (UsesKeys(a->type) && AnyKeyPasses(*a, m_Event))
        return true;
    return UsesAxes(a->type) && AnyAxisIn(*a, m_Event);
}

bool InputSettings::GetActionAxis(std::string_view m_Name, EAxisState m_State) {
    if (!rawInstance())
        return false;
    ActionData* a = FindAction(m_Name);
    if (!a) {
        fen::Log::Error("ActionAxis " + std::string(m_Name) + " Not Found!");
        return false;
    }
    if (a->type == EActionType::KeyCode)
        return false;
    // One matching axis is enough, which also applies to NONE: that query is true when a single
    // axis is at rest, even if another is pushed.
    for (ActionAxis& axis : a->actionAxes)
        if (axis.getAxisState() == m_State)
            return true;
    return false;
}

float InputSettings::GetAxis(std::string_view axisName) {
    AxisData* a = AxisOrReport(axisName);
    return a ? GetAxisValue(*a) : 0.0f;
}

// Adds up every source the type admits. A named axis at 0.5 plus a pair with its positive key held
// gives 1.5 on a Mixed axis; with normalize the result is 1, without it 1.5 is returned.
float InputSettings::GetAxisValue(const AxisData& aData) {
    float sum = 0.0f;
    if (aData.type == EAxisType::Ludra || aData.type == EAxisType::Mixed)
        for (const std::string& name : aData.ludraAxes)
            sum += fen::Input::GetAxis(name);
    if (aData.type == EAxisType::Custom || aData.type == EAxisType::Mixed) {
        const fen::InputState* in = fen::Input::state();
        for (const CustomKeys& pair : aData.customKeys) {
            // The negative key wins when both are held.
            if (in && in->GetKey(pair.negativeKey))
                sum -= 1.0f;
            else if (in && in->GetKey(pair.positiveKey))
                sum += 1.0f;
        }
    }
    return aData.normalize ? std::clamp(sum, -1.0f, 1.0f) : sum;
}

} // namespace Korvane
