#pragma once
// Turns the player's motion into a walking bob (side sway and up-down, twice per cycle)
// and a spring that reacts to changes of vertical speed (take-offs and landings). Its
// cycle counter also paces the footsteps. Runs each physics step on the player's root.
#include "platform/core/Component.h"

#include <glm/vec3.hpp>

namespace fen {
template <class T> class TypeBuilder;
}

namespace Korvane {

class FirstPersonController;

class CameraHeadBob : public fen::Behaviour {
public:
    float headBobFrequency = 1.5f;
    float headBobHeight = 0.35f;
    float headBobSwayAngle = 0.5f;
    float headBobSideMovement = 0.075f;
    float bobHeightSpeedMultiplier = 0.35f;
    float bobStrideSpeedLengthen = 0.35f;
    float jumpLandMove = 2.0f;
    float jumpLandTilt = 35.0f;
    float springElastic = 1.25f;
    float springDampen = 0.77f;

    static void Reflect(fen::TypeBuilder<CameraHeadBob>& t);

    float headBobCycle() const { return m_HeadBobCycle; }
    float xPos() const { return m_XPos; }
    float yPos() const { return m_YPos; }
    float xTilt() const { return m_XTilt; }
    float yTilt() const { return m_YTilt; }
    float springPos() const { return m_SpringPos; }
    float springVelocity() const { return m_SpringVelocity; }
    float headBobFade() const { return m_HeadBobFade; }

    void OnCreate() override;
    void OnPhysicsStep() override;
    void UpdateValues(float deltaTime);

private:
    fen::Handle<FirstPersonController> m_Controller;
    float m_SpringPos = 0.0f;
    float m_SpringVelocity = 0.0f;
    float m_HeadBobFade = 0.0f;
    glm::vec3 m_PrevVelocity{0.0f};
    glm::vec3 m_PrevPosition{0.0f};
    float m_HeadBobCycle = 0.0f;
    float m_XPos = 0.0f;
    float m_YPos = 0.0f;
    float m_XTilt = 0.0f;
    float m_YTilt = 0.0f;
};

} // namespace Korvane
