#pragma once
// Advances the animators and legacy animations in the frame loop's animator phase, with
// the scaled frame time (or the real one, or in the physics steps, per update mode).
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Handle.h"

namespace fen {

class Animation;
class Animator;
class Engine;

class AnimationSystem : public EngineSystem {
public:
    explicit AnimationSystem(Engine& engine) : m_Engine(engine) {}

    // The engine's system, added when it has none. Call it while setting the engine up,
    // not from inside a frame's system hooks.
    static AnimationSystem& Ensure(Engine& engine);

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Add(Animation& animation);
    void Remove(Animation& animation);
    int animatorCount() const;

    void OnPhysicsSimulate(float fixedDeltaTime) override;
    void OnAfterRoutines(float deltaTime, float unscaledDeltaTime) override;

private:
    // Picks up components enabled before the system existed.
    void AdoptExisting();

    Engine& m_Engine;
    std::vector<Handle<Animator>> m_Animators;
    std::vector<Handle<Animation>> m_Animations;
    bool m_Adopted = false;
};

} // namespace fen
