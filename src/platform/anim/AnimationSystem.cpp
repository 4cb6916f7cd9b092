/*
 * Keeps lists of handles to the enabled animators and animations and advances them from two engine
 * hooks. The physics hook serves animators in AnimatePhysics mode; the hook after the routines
 * serves the other animators first and the legacy animations after them. Components join and leave
 * through Add and Remove, and whichever hook runs first also adopts those that were enabled before
 * the system existed.
 */
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace fen {

namespace {

// Compares by address, so adding twice has no effect. AdoptExisting relies on this, as it also
// finds components that have already added themselves.
template <class T> void AddOnce(std::vector<Handle<T>>& list, T& item) {
    for (const auto& h : list)
        if (h.Get() == &item)
            return;
    list.emplace_back(&item);
}

// Drops handles to destroyed objects along with the item.
template <class T> void RemoveItem(std::vector<Handle<T>>& list, T& item) {
    std::erase_if(list, [&](const Handle<T>& h) { return h.Get() == &item || !h.Get(); });
}

} // namespace

AnimationSystem& AnimationSystem::Ensure(Engine& engine) {
    if (AnimationSystem* system = engine.GetSystem<AnimationSystem>())
        return *system;
    return *engine.AddSystem<AnimationSystem>();
}

void AnimationSystem::Add(Animator& animator) { AddOnce(m_Animators, animator); }
void AnimationSystem::Remove(Animator& animator) { RemoveItem(m_Animators, animator); }
void AnimationSystem::Add(Animation& animation) { AddOnce(m_Animations, animation); }
void AnimationSystem::Remove(Animation& animation) { RemoveItem(m_Animations, animation); }

// Handles whose object is gone stay listed until the next cleanup, so they are left out of the
// count.
int AnimationSystem::animatorCount() const {
    return static_cast<int>(
        std::count_if(m_Animators.begin(), m_Animators.end(), [](const auto& h) { return h.Get(); }));
}

void AnimationSystem::AdoptExisting() {
    m_Adopted = true;
    for (Animator* a : m_Engine.FindObjectsOfType<Animator>())
        if (a->isActiveAndEnabled())
            Add(*a);
    for (Animation* a : m_Engine.FindObjectsOfType<Animation>())
        if (a->isActiveAndEnabled())
            Add(*a);
}

void AnimationSystem::OnPhysicsSimulate(float fixedDeltaTime) {
    if (!m_Adopted)
        AdoptExisting();
    // Goes by index and reads the size again on each pass, because an Add during Update could
    // reallocate the vector and invalidate iterators.
    for (size_t i = 0; i < m_Animators.size(); ++i) {
        Animator* a = m_Animators[i].Get();
        if (a && a->updateMode == EAnimatorUpdateMode::AnimatePhysics && a->isActiveAndEnabled())
            a->Update(fixedDeltaTime);
    }
}

void AnimationSystem::OnAfterRoutines(float deltaTime, float unscaledDeltaTime) {
    if (!m_Adopted)
        AdoptExisting();
    for (size_t i = 0; i < m_Animators.size(); ++i) {
        Animator* a = m_Animators[i].Get();
        if (!a || !a->isActiveAndEnabled())
            continue;
        switch (a->updateMode) {
        case EAnimatorUpdateMode::Normal: a->Update(deltaTime); break;
        case EAnimatorUpdateMode::UnscaledTime: a->Update(unscaledDeltaTime); break;
        // Already advanced in OnPhysicsSimulate; updating here too would run these animators
        // twice.
        case EAnimatorUpdateMode::AnimatePhysics: break;
        }
    }
    for (size_t i = 0; i < m_Animations.size(); ++i) {
        Animation* a = m_Animations[i].Get();
        if (a && a->isActiveAndEnabled())
            a->Advance(deltaTime);
    }
    // Dead handles are erased after both loops, so no index shifts while they run.
    std::erase_if(m_Animators, [](const auto& h) { return !h.Get(); });
    std::erase_if(m_Animations, [](const auto& h) { return !h.Get(); });
}

} // namespace fen
