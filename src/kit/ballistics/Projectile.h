#pragma once
// A projectile a firearm spawns. Bullets, arrows and rockets are not physics bodies: they
// integrate their own flight (gravity and air drag) each physics step and ray-cast the
// segment travelled, so fast shots never pass through thin objects. A thrown one is a
// rigid body. On a hit it damages the object, pushes loose bodies, leaves the surface's
// hit effect and then ricochets, penetrates, sticks or goes; one with an explosion
// template explodes instead, on impact or at the end of its life.
#include "kit/ballistics/ProjectileSurface.h"
#include "kit/damage/fwd.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"
#include "platform/physics/Physics.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane {

class Projectile : public fen::Behaviour {
public:
    enum class EType : std::uint8_t { Bullet = 0, Arrow = 1, Throw = 2, Rocket = 3 };
    enum class EResetModes : std::uint8_t { UpdateStart = 0, UpdateEnd = 1 };

    EType type = EType::Bullet;
    float lifetime = 2.0f;
    float speed = 75.0f;
    float gravityPower = 1.0f;
    float damage = 65.0f;
    SurfaceData generic = SurfaceData::standard;
    std::vector<SurfaceData> surfaces;
    std::uint8_t maxImpacts = 2;
    fen::TemplateRef explosionObject;
    fen::TemplateRef decalObject;
    fen::AssetRef<fen::AudioClip> sound;
    bool impactAfterHit = false;
    glm::vec3 noise{0.0f};
    EResetModes resetAngles = EResetModes::UpdateStart;

    static void Reflect(fen::TypeBuilder<Projectile>& t);

    // Right after the copy is made: the shooter's hit layers and the weapon's additions.
    void OnSpawn(std::uint32_t hitMask, Character* owner, float addDamage, float addSpeed);

    void OnPhysicsStep() override;
    void OnDisable() override;
    // A pooled copy flies again from a clean state.
    void OnRenew(const fen::Component& prototype) override;
    void OnCollisionEnter(const fen::Collision& collision) override;

    // One flight step of dt: Heun's method on gravity (vertical part scaled) and drag.
    static void Integrate(const glm::vec3& pos0, const glm::vec3& vel0, const glm::vec3& gravity, float gravityPower,
                          float dt, glm::vec3& nextPosition, glm::vec3& nextVelocity);
    // The impulse a hit gives a loose body of that mass.
    static float ImpulseFor(float damage, float mass);

    bool movement() const { return m_Movement; }
    int impacts() const { return m_Impacts; }
    const glm::vec3& currentVelocity() const { return m_CurrentVelocity; }
    // Sets the flight on from here at that velocity (a shot relaunched from the same spot).
    void currentVelocity(const glm::vec3& value) { m_CurrentVelocity = value; }
    const std::string& hitSurface() const { return m_HitSurface; }
    std::uint32_t hitMask() const { return m_HitMask; }

    fen::Routine RemoveAfterLifetime();

private:
    void Initialise();
    void FlightStep(float dt);
    void Impact(const glm::vec3& u);
    // Sets off a copy of the explosion template where the projectile is and removes the
    // projectile; false when it has none.
    bool ExplosionStep();
    void BulletImpact(const glm::vec3& u, bool showTexture);
    void Redirect(const glm::vec3& p, const glm::vec3& w, float spread);
    const SurfaceData& SurfaceFor(const std::string& surface) const;
    void Remove();

    std::uint8_t m_Impacts = 0;
    bool m_Movement = false;
    std::uint32_t m_HitMask = 1u;
    fen::Handle<Character> m_Owner;
    fen::RaycastHit m_HitInfo;
    std::string m_HitSurface;
    glm::vec3 m_NextPosition{0.0f};
    glm::vec3 m_DefaultAngles{0.0f};
    glm::vec3 m_CurrentVelocity{0.0f};
    bool m_Removed = false;
};

} // namespace Korvane
