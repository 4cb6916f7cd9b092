/*
 * Binds a controller's state machine, a pose and the child transforms together on demand, then
 * drives them once per update. Choosing a controller only marks the animator dirty; the next call
 * that needs the machine goes through EnsureBound, which runs Bind once and loads what is missing.
 * After that, parameters and state queries pass straight to the machine, and Update carries its
 * result through the pose to the transforms.
 */
#include "platform/anim/Animator.h"

#include "platform/anim/AnimJsonReader.h"

#include "platform/anim/AnimAssets.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace fen {

// Loads nothing yet. The code-made controller has to be dropped here because Bind prefers it over
// the name.
void Animator::controller(const std::string& name) {
    m_ControllerName = name;
    m_CodeController.reset();
    m_Dirty = true;
}

// Null clears the name as well, so the next bind falls back to an empty controller.
void Animator::runtimeController(std::shared_ptr<const AnimatorController> controller) {
    m_CodeController = std::move(controller);
    m_ControllerName = m_CodeController ? m_CodeController->name : std::string();
    m_Dirty = true;
}

// Binds first, so after a change of controller this returns the new one and not the one the
// machine still holds.
const AnimatorController& Animator::runtimeController() const {
    EnsureBound();
    return m_Machine.controller();
}

std::string Animator::Owner() const { return "Animator on " + AnimJsonReader::Quote(gameObject().name()); }

// Const because getters trigger it too; everything it changes is mutable.
void Animator::Bind() const {
    // Cleared before the work, so a call that came back into EnsureBound during the bind would not
    // start another.
    m_Dirty = false;
    AnimAssets& assets = AnimAssets::Shared();
    std::shared_ptr<const AnimatorController> c = m_CodeController;
    if (!c)
        c = m_ControllerName.empty() ? AnimatorController::Empty("") : assets.Controller(m_ControllerName);
    m_Machine.ownerName(Owner());
    m_Machine.Reset(c, [&](std::string_view clip) { return assets.Clip(clip); });
    // AnimatorPose finds a clip by its address, so these must come from the same asset lookup the
    // machine was given above.
    std::vector<const AnimationClip*> clips;
    for (const auto& name : c->ClipNames())
        clips.push_back(assets.Clip(name).get());
    // The slots must exist before the binding runs: it resolves one target per slot and stores
    // that transform's current value as the slot's rest value.
    m_Pose.Build(clips);
    m_Binding.Bind(transform(), m_Pose, Owner());
}

void Animator::Rebind() {
    // A tree being destroyed hides its parts from lookups: there is nothing left to bind.
    if (destroying() || gameObject().destroying())
        return;
    // Forces a full bind even when nothing changed, and at once, so the rest values are taken from
    // the children as they stand now.
    m_Dirty = true;
    EnsureBound();
}

// The order matters: the machine moves to its new time, the pose is computed from that, and only
// then are transforms written. With speed 1.5, a dt of 0.02 advances the machine by 0.03 seconds;
// with speed 0 the pose is still evaluated and applied.
void Animator::Update(float dt) {
    EnsureBound();
    m_Machine.Update(dt * speed);
    m_Pose.Evaluate(m_Machine);
    m_Binding.Apply(m_Pose);
}

void Animator::OnEnable() {
    // A first enable has nothing to reset, and a dirty animator gets a fresh machine from its next
    // bind anyway. Only the machine starts over here; slots, targets and rest values stay as
    // bound.
    if (m_WasDisabled && !keepAnimatorStateOnDisable && !m_Dirty)
        m_Machine.Rebind();
    m_WasDisabled = false;
    // Without a system yet, the system picks enabled animators up when it first runs.
    if (AnimationSystem* system = engine().GetSystem<AnimationSystem>())
        system->Add(*this);
}

void Animator::OnDisable() {
    m_WasDisabled = true;
    if (AnimationSystem* system = engine().GetSystem<AnimationSystem>())
        system->Remove(*this);
}

// Binding has to come first in the setters: Bind resets the machine, so a value stored before it
// would be lost. The overloads taking a name hash it to the same id.
void Animator::SetFloat(int id, float value) {
    EnsureBound();
    m_Machine.SetFloat(id, value);
}
void Animator::SetFloat(std::string_view name, float value) {
    EnsureBound();
    m_Machine.SetFloat(StringToHash(name), value, name);
}
void Animator::SetInteger(int id, int value) {
    EnsureBound();
    m_Machine.SetInteger(id, value);
}
void Animator::SetInteger(std::string_view name, int value) {
    EnsureBound();
    m_Machine.SetInteger(StringToHash(name), value, name);
}
void Animator::SetBool(int id, bool value) {
    EnsureBound();
    m_Machine.SetBool(id, value);
}
void Animator::SetBool(std::string_view name, bool value) {
    EnsureBound();
    m_Machine.SetBool(StringToHash(name), value, name);
}
void Animator::SetTrigger(int id) {
    EnsureBound();
    m_Machine.SetTrigger(id);
}
void Animator::SetTrigger(std::string_view name) {
    EnsureBound();
    m_Machine.SetTrigger(StringToHash(name), name);
}
void Animator::ResetTrigger(int id) {
    EnsureBound();
    m_Machine.ResetTrigger(id);
}
void Animator::ResetTrigger(std::string_view name) {
    EnsureBound();
    m_Machine.ResetTrigger(StringToHash(name), name);
}
// Even a plain read may bind, and so load assets, when it is the first call after a controller
// change.
float Animator::GetFloat(int id) const {
    EnsureBound();
    return m_Machine.GetFloat(id);
}
float Animator::GetFloat(std::string_view name) const {
    EnsureBound();
    return m_Machine.GetFloat(StringToHash(name), name);
}
int Animator::GetInteger(int id) const {
    EnsureBound();
    return m_Machine.GetInteger(id);
}
int Animator::GetInteger(std::string_view name) const {
    EnsureBound();
    return m_Machine.GetInteger(StringToHash(name), name);
}
bool Animator::GetBool(int id) const {
    EnsureBound();
    return m_Machine.GetBool(id);
}
bool Animator::GetBool(std::string_view name) const {
    EnsureBound();
    return m_Machine.GetBool(StringToHash(name), name);
}
bool Animator::HasParameter(int id) const {
    EnsureBound();
    return m_Machine.HasParameter(id);
}

int Animator::layerCount() const {
    EnsureBound();
    return m_Machine.layerCount();
}
float Animator::GetLayerWeight(int layer) const {
    EnsureBound();
    return m_Machine.GetLayerWeight(layer);
}
// A weight set on layer 0 does not change the pose, since AnimatorPose::Evaluate gives the base
// layer full weight.
void Animator::SetLayerWeight(int layer, float weight) {
    EnsureBound();
    m_Machine.SetLayerWeight(layer, weight);
}
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureBound();
    return m_Machine.GetCurrentStateInfo(layer);
}
AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
    EnsureBound();
    return m_Machine.GetNextStateInfo(layer);
}
bool Animator::IsInTransition(int layer) const {
    EnsureBound();
    return m_Machine.IsInTransition(layer);
}
AnimatorTransitionInfo Animator::GetAnimatorTransitionInfo(int layer) const {
    EnsureBound();
    return m_Machine.GetTransitionInfo(layer);
}

// Only the machine jumps here; the children take the new state's pose at the next Update.
void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    EnsureBound();
    if (!m_Machine.Play(StringToHash(stateName), layer, normalizedTime))
        Log::Warning(Owner() + ": no state " + AnimJsonReader::Quote(stateName) + " to play");
}

// Works from the avatar list alone, so it needs no bind. The first entry for the bone decides,
// even if its path finds no child.
Transform* Animator::GetBoneTransform(EHumanBodyBones bone) const {
    for (const auto& entry : humanBones) {
        EHumanBodyBones b;
        // The parse must be tested first: b has no value when the name is unknown, and such an
        // entry is skipped.
        if (ParseHumanBodyBone(entry.bone, b) && b == bone)
            return entry.path.empty() ? &transform() : transform().Find(entry.path);
    }
    return nullptr;
}

} // namespace fen
