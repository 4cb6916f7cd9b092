/*
 * Plays an animator controller: it holds the parameter values and, per layer, a current state and
 * at most one running cross-fade. Reset resolves each state's clip, length and looping, then
 * Rebind puts values and layers at their defaults. Parameter setters only store values for the
 * next Update to test, while Play switches state at once. Update advances the layers in order and
 * looks for transitions whose exit time and conditions hold. Layers share the parameter values, so
 * a trigger consumed by one layer is already cleared for those after it.
 */
#include "platform/anim/AnimatorStateMachine.h"

#include "platform/anim/AnimJsonReader.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"

namespace fen {

bool AnimatorStateInfo::IsName(std::string_view name) const {
    int h = AnimatorStringToHash(name);
    // A hash of 0 marks a layer without states, so its info matches no name.
    return shortNameHash != 0 && (h == shortNameHash || h == fullPathHash);
}

AnimatorStateMachine::AnimatorStateMachine() { Reset(nullptr); }

void AnimatorStateMachine::Reset(std::shared_ptr<const AnimatorController> controller, const ClipResolver& clips) {
    // Falling back to the empty controller lets the other methods use m_Controller without a null
    // check.
    m_Controller = controller ? std::move(controller) : AnimatorController::Empty("");
    // A new controller may lack other parameters, so each id may warn again.
    m_Reported.clear();
    m_Layers.clear();
    for (const auto& layerDef : m_Controller->layers) {
        LayerRuntime layer;
        for (const auto& stateDef : layerDef.states) {
            StateRuntime state;
            if (!stateDef.clip.empty() && clips)
                state.clip = clips(stateDef.clip);
            bool clipHasLength = state.clip && state.clip->length > 0.0f;
            // An explicit length wins, then a positive clip length, then 1 s. A 2 s clip in a
            // state of length 0.5 plays four times as fast, because ClipOf spreads the clip over
            // the state's pass.
            state.length = stateDef.length.value_or(clipHasLength ? state.clip->length : 1.0f);
            state.loop = stateDef.loop.value_or(state.clip && state.clip->wrap == EClipWrap::Loop);
            state.speed = stateDef.speed;
            state.nameHash = stateDef.nameHash;
            state.fullPathHash = AnimatorStringToHash(layerDef.name + "." + stateDef.name);
            layer.states.push_back(std::move(state));
        }
        m_Layers.push_back(std::move(layer));
    }
    Rebind();
}

void AnimatorStateMachine::Rebind() {
    const auto& params = m_Controller->parameters;
    // Values run parallel to the controller's parameters, so one index serves both. Clips and
    // lengths resolved by Reset are kept.
    m_Values.assign(params.size(), Value{});
    for (size_t i = 0; i < params.size(); ++i) {
        m_Values[i].f = params[i].defaultFloat;
        m_Values[i].i = params[i].defaultInt;
        m_Values[i].b = params[i].defaultBool;
    }
    for (size_t i = 0; i < m_Layers.size(); ++i) {
        LayerRuntime& l = m_Layers[i];
        l.weight = m_Controller->layers[i].weight;
        // A default state of -1 leaves the layer idle: UpdateLayer returns before advancing it.
        l.current = Playing{m_Controller->layers[i].defaultState, 0.0f};
        l.next = Playing{};
        l.lastCheck = 0.0f;
        l.inTransition = false;
        l.anyStateTransition = false;
        l.transitionTime = 0.0f;
        l.transitionDuration = 0.0f;
    }
}

void AnimatorStateMachine::Update(float dt) {
    for (size_t i = 0; i < m_Layers.size(); ++i)
        UpdateLayer(static_cast<int>(i), dt);
}

void AnimatorStateMachine::Advance(const LayerRuntime& l, Playing& p, float dt) const {
    if (p.state < 0)
        return;
    const StateRuntime& s = l.states[p.state];
    // Time counts passes, not seconds: 0.1 s at speed 2 in a 0.5 s state adds 0.4. It is not
    // wrapped here, since exit times of 1 and above compare against the running total.
    p.normalizedTime += dt * s.speed / s.length;
}

void AnimatorStateMachine::UpdateLayer(int index, float dt) {
    LayerRuntime& l = m_Layers[index];
    if (l.current.state < 0)
        return;
    Advance(l, l.current, dt);
    if (l.inTransition) {
        // A running cross-fade is not interrupted; it finishes, then the destination's
        // transitions are looked at in the same update.
        Advance(l, l.next, dt);
        l.transitionTime += dt;
        if (l.transitionTime < l.transitionDuration)
            return;
        // The destination keeps the time it gained during the fade. lastCheck still holds its
        // starting offset, so an exit point passed while fading is noticed by the TryTransition
        // below.
        l.current = l.next;
        l.next = Playing{};
        l.inTransition = false;
        l.transitionTime = l.transitionDuration = 0.0f;
    }
    TryTransition(index);
    // If a cross-fade has just begun, lastCheck already holds the destination's offset and the
    // source's time must not replace it.
    if (!l.inTransition)
        l.lastCheck = l.current.normalizedTime;
}

// All conditions must hold, so an empty list passes. Triggers are only read here; TryTransition
// clears them once a transition is chosen.
bool AnimatorStateMachine::ConditionsHold(const AnimatorTransitionDef& t) const {
    for (const auto& c : t.conditions) {
        const Value& v = m_Values[c.parameter];
        bool isInt = m_Controller->parameters[c.parameter].type == EAnimatorParameterType::Int;
        float number = isInt ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
        case EAnimatorConditionMode::If:
        case EAnimatorConditionMode::Trigger: holds = v.b; break;
        case EAnimatorConditionMode::IfNot: holds = !v.b; break;
        case EAnimatorConditionMode::Greater: holds = number > c.threshold; break;
        case EAnimatorConditionMode::Less: holds = number < c.threshold; break;
        // The threshold is rounded to the nearest integer first, with halves going away from zero:
        // 1.5 compares as 2.
        case EAnimatorConditionMode::Equals: holds = v.i == static_cast<int>(std::lround(c.threshold)); break;
        case EAnimatorConditionMode::NotEqual: holds = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!holds)
            return false;
    }
    return true;
}

bool AnimatorStateMachine::ExitTimeReached(const AnimatorTransitionDef& t, const LayerRuntime& l) const {
    if (!t.exitTime)
        return true;
    float e = *t.exitTime;
    float now = l.current.normalizedTime;
    // From 1 on, the exit holds once reached; below 1 it comes round once per pass, and only
    // the pass boundary crossed since the last check counts (so a late condition waits a pass).
    if (e >= 1.0f)
        return now >= e;
    // With an exit time of 0.75, moving from 0.7 to 0.8 compares floor(0.05) = 0 with floor(-0.05)
    // = -1 and passes. Moving on from 0.8 to 0.9 compares 0 with 0 and fails; the next chance
    // comes at 1.75.
    return std::floor(now - e) > std::floor(l.lastCheck - e);
}

bool AnimatorStateMachine::TryTransition(int index) {
    LayerRuntime& l = m_Layers[index];
    const AnimatorLayerDef& def = m_Controller->layers[index];
    const AnimatorTransitionDef* chosen = nullptr;
    // Transitions from any state come first, then the current state's, each in file order.
    for (int pass = 0; pass < 2 && !chosen; ++pass) {
        for (const auto& t : def.transitions) {
            bool fromAny = t.from == kAnyState;
            // The first pass keeps only transitions from any state. The second can't match them
            // again, because kAnyState is -1 and a playing state's index is not negative.
            if (pass == 0 ? !fromAny : t.from != l.current.state)
                continue;
            if (fromAny && !t.canTransitionToSelf && t.to == l.current.state)
                continue;
            if (ExitTimeReached(t, l) && ConditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
    }
    if (!chosen)
        return false;
    // Only the chosen transition consumes its triggers; those tested by rejected ones stay set.
    for (const auto& c : chosen->conditions)
        if (c.mode == EAnimatorConditionMode::Trigger)
            m_Values[c.parameter].b = false;
    const StateRuntime& source = l.states[l.current.state];
    float duration = chosen->duration;
    // The fraction applies to the pass as played: 0.25 of a 2 s state at speed 2 is 0.25 s. The
    // absolute value keeps reversed states positive, and speed 0 uses the plain length to avoid
    // dividing by zero.
    if (!chosen->fixedDuration)
        duration *= source.speed != 0.0f ? source.length / std::fabs(source.speed) : source.length;
    l.next = Playing{chosen->to, chosen->offset};
    l.anyStateTransition = chosen->from == kAnyState;
    // Switching at once also ensures that a running cross-fade has a duration above 0, which
    // GetTransitionInfo divides by.
    if (duration <= 0.0f) {
        l.current = l.next;
        l.next = Playing{};
        l.inTransition = false;
    } else {
        l.inTransition = true;
        l.transitionTime = 0.0f;
        l.transitionDuration = duration;
    }
    // The destination's exit times count from where it starts.
    l.lastCheck = chosen->offset;
    return true;
}

// Returns the parameter's index only if its type matches, otherwise -1, which setters ignore and
// getters turn into zero or false. An id warns once until the next Reset, so a call repeated every
// frame doesn't flood the log.
int AnimatorStateMachine::Lookup(int id, EAnimatorParameterType type, std::string_view name) const {
    int index = m_Controller->FindParameter(id);
    bool wrongType = index >= 0 && m_Controller->parameters[index].type != type;
    if (index >= 0 && !wrongType)
        return index;
    if (std::find(m_Reported.begin(), m_Reported.end(), id) == m_Reported.end()) {
        m_Reported.push_back(id);
        std::string label = name.empty() ? "id " + std::to_string(id) : AnimJsonReader::Quote(name);
        std::string text = (m_Owner.empty() ? std::string("Animator") : m_Owner) + ": parameter " + label;
        if (wrongType)
            text +=
                std::string(" is a ") + ToString(m_Controller->parameters[index].type) + ", not a " + ToString(type);
        else
            text += " does not exist in controller " + AnimJsonReader::Quote(m_Controller->name);
        Log::Warning(text);
    }
    return -1;
}

void AnimatorStateMachine::SetFloat(int id, float value, std::string_view name) {
    int i = Lookup(id, EAnimatorParameterType::Float, name);
    if (i >= 0)
        m_Values[i].f = value;
}

void AnimatorStateMachine::SetInteger(int id, int value, std::string_view name) {
    int i = Lookup(id, EAnimatorParameterType::Int, name);
    if (i >= 0)
        m_Values[i].i = value;
}

void AnimatorStateMachine::SetBool(int id, bool value, std::string_view name) {
    int i = Lookup(id, EAnimatorParameterType::Bool, name);
    if (i >= 0)
        m_Values[i].b = value;
}

// Triggers share the bool field, so setting one twice before it is consumed counts once. It stays
// set until a transition with a Trigger condition on it is taken, or ResetTrigger, Rebind or Reset
// clears it.
void AnimatorStateMachine::SetTrigger(int id, std::string_view name) {
    int i = Lookup(id, EAnimatorParameterType::Trigger, name);
    if (i >= 0)
        m_Values[i].b = true;
}

void AnimatorStateMachine::ResetTrigger(int id, std::string_view name) {
    int i = Lookup(id, EAnimatorParameterType::Trigger, name);
    if (i >= 0)
        m_Values[i].b = false;
}

float AnimatorStateMachine::GetFloat(int id, std::string_view name) const {
    int i = Lookup(id, EAnimatorParameterType::Float, name);
    return i >= 0 ? m_Values[i].f : 0.0f;
}

int AnimatorStateMachine::GetInteger(int id, std::string_view name) const {
    int i = Lookup(id, EAnimatorParameterType::Int, name);
    return i >= 0 ? m_Values[i].i : 0;
}

bool AnimatorStateMachine::GetBool(int id, std::string_view name) const {
    // Triggers are handled before Lookup, which would report them as the wrong type.
    int index = m_Controller->FindParameter(id);
    // A trigger reads as a bool: whether it is still waiting to be consumed.
    if (index >= 0 && m_Controller->parameters[index].type == EAnimatorParameterType::Trigger)
        return m_Values[index].b;
    int i = Lookup(id, EAnimatorParameterType::Bool, name);
    return i >= 0 ? m_Values[i].b : false;
}

bool AnimatorStateMachine::ValidLayer(int layer) const {
    return layer >= 0 && layer < static_cast<int>(m_Layers.size());
}

float AnimatorStateMachine::GetLayerWeight(int layer) const {
    return ValidLayer(layer) ? m_Layers[layer].weight : 0.0f;
}

void AnimatorStateMachine::SetLayerWeight(int layer, float weight) {
    // The weight of layer 0 is stored too, but AnimatorPose applies that layer in full regardless.
    if (ValidLayer(layer))
        m_Layers[layer].weight = std::clamp(weight, 0.0f, 1.0f);
}

AnimatorStateInfo AnimatorStateMachine::Info(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    if (!ValidLayer(layer) || p.state < 0)
        return info;
    const StateRuntime& s = m_Layers[layer].states[p.state];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = s.fullPathHash;
    info.normalizedTime = p.normalizedTime;
    info.length = s.length;
    info.speed = s.speed;
    info.loop = s.loop;
    return info;
}

AnimatorStateInfo AnimatorStateMachine::GetCurrentStateInfo(int layer) const {
    return ValidLayer(layer) ? Info(layer, m_Layers[layer].current) : AnimatorStateInfo{};
}

AnimatorStateInfo AnimatorStateMachine::GetNextStateInfo(int layer) const {
    if (!IsInTransition(layer)) {
        AnimatorStateInfo none;
        // The default of 1 would read as a finished state, so the absence of a next state reports
        // 0.
        none.normalizedTime = 0.0f;
        return none;
    }
    return Info(layer, m_Layers[layer].next);
}

bool AnimatorStateMachine::IsInTransition(int layer) const { return ValidLayer(layer) && m_Layers[layer].inTransition; }

AnimatorTransitionInfo AnimatorStateMachine::GetTransitionInfo(int layer) const {
    AnimatorTransitionInfo info;
    if (!IsInTransition(layer))
        return info;
    const LayerRuntime& l = m_Layers[layer];
    info.duration = l.transitionDuration;
    info.normalizedTime = std::clamp(l.transitionTime / l.transitionDuration, 0.0f, 1.0f);
    info.anyState = l.anyStateTransition;
    return info;
}

// A negative layer searches them all and stops at the first match, so a short name used in two
// layers starts only in the lower one; the full path hash tells them apart. A running cross-fade
// is dropped, parameters keep their values, and an unknown state changes nothing and returns
// false.
bool AnimatorStateMachine::Play(int stateNameHash, int layer, float normalizedTime) {
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer)
            continue;
        LayerRuntime& l = m_Layers[i];
        for (size_t s = 0; s < l.states.size(); ++s) {
            if (l.states[s].nameHash != stateNameHash && l.states[s].fullPathHash != stateNameHash)
                continue;
            l.current = Playing{static_cast<int>(s), normalizedTime};
            l.next = Playing{};
            l.inTransition = false;
            l.transitionTime = l.transitionDuration = 0.0f;
            // Exit points before the start don't count: starting at 0.9 with an exit time of 0.75
            // waits until 1.75.
            l.lastCheck = normalizedTime;
            return true;
        }
    }
    return false;
}

AnimatorStateMachine::PlayingClip AnimatorStateMachine::ClipOf(const LayerRuntime& l, const Playing& p) const {
    PlayingClip out;
    if (p.state < 0)
        return out;
    const StateRuntime& s = l.states[p.state];
    // Without a clip of positive length the state only keeps time, and the pose gets its rest
    // values.
    if (!s.clip || s.clip->length <= 0.0f)
        return out;
    float t = p.normalizedTime;
    // At time 2.25 a looping state is at phase 0.25, while a non-looping one holds the end at 1.
    // Flooring also wraps reversed play: -0.25 becomes 0.75.
    float phase = s.loop ? t - std::floor(t) : std::clamp(t, 0.0f, 1.0f);
    out.clip = s.clip.get();
    out.clipTime = phase * s.clip->length;
    return out;
}

AnimatorStateMachine::PlayingClip AnimatorStateMachine::CurrentClip(int layer) const {
    return ValidLayer(layer) ? ClipOf(m_Layers[layer], m_Layers[layer].current) : PlayingClip{};
}

AnimatorStateMachine::PlayingClip AnimatorStateMachine::NextClip(int layer) const {
    return IsInTransition(layer) ? ClipOf(m_Layers[layer], m_Layers[layer].next) : PlayingClip{};
}

// The weight grows linearly with time and is 0 when no cross-fade runs.
float AnimatorStateMachine::NextWeight(int layer) const { return GetTransitionInfo(layer).normalizedTime; }

} // namespace fen
