/*
 * Turns a first-person player's view to the point where a shot from the gun in hand should meet a
 * flying duck, and repeats this frame by frame. Start stores the duck and the player's shot total
 * on a component of the player and aims at once. OnFrame then compares the total again and either
 * drops the duck or calls Aim. Aim reads the gun's speed and gravity factor, flies a trial shot
 * with the projectile's own integrator and looks at the led and raised point.
 */
#include "hunt/HuntAimFollow.h"

#include "hunt/MoveOnPointScript.h"
#include "hunt/editFollowPath.h"
#include "kit/ballistics/Projectile.h"
#include "kit/damage/Health.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/player/PlayerCamera.h"
#include "kit/player/FirstPersonController.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {

// Where a duck is heading: toward its next waypoint at its speed.
glm::vec3 DuckVelocity(const MoveOnPointScript& duck) {
    const editFollowPath* path = duck.pathToFollow.Get();
    const int i = duck.currentWayPointID;
    // A duck whose mover is switched off stays where it is.
    if (!duck.isActiveAndEnabled() || !path || i < 0 || i >= static_cast<int>(path->path_objs.size()))
        return glm::vec3(0.0f);
    const fen::Transform* w = path->path_objs[static_cast<std::size_t>(i)].Get();
    const glm::vec3 to = w ? w->position() - duck.transform().position() : glm::vec3(0.0f);
    // A lost waypoint, or a duck exactly on it, gives length zero; the test below then keeps the
    // division from yielding NaN.
    const float length = glm::length(to);
    return length > 0.0f ? to / length * duck.speed : glm::vec3(0.0f);
}

// The muzzle speed and gravity factor of the projectile the weapon in hand fires.
void ShotOf(Korvane::WeaponsManager* weapons, float& speed, float& gravityPower) {
    // These values stand when there is no firearm, slot or projectile, and for a field the
    // projectile's data leaves out.
    speed = 75.0f;
    gravityPower = 1.0f;
    Korvane::Firearms* firearm = weapons ? weapons->firearm() : nullptr;
    const Korvane::ProjectileSlot* slot = firearm ? firearm->currentSlot() : nullptr;
    if (!slot || !slot->projectile)
        return;
    for (const nlohmann::json& c : slot->projectile.asset->data.value("components", nlohmann::json::array()))
        if (c.value("type", std::string()) == "Projectile") {
            speed = c.value("speed", speed);
            gravityPower = c.value("gravityPower", gravityPower);
        }
}

// Time to cover a level distance and the drop on the way, flown as a projectile flies.
void Flight(float distance, float speed, float gravityPower, float& time, float& drop) {
    glm::vec3 p(0.0f), v(0.0f, 0.0f, speed);
    time = 0.0f;
    constexpr float dt = 0.005f;
    // Three ways out: the distance is covered, five seconds have passed, or the shot has almost
    // stopped. If the forward speed stayed at 75, a step would cover 0.375 m, so 30 m would take
    // about 80 steps, or 0.4 s.
    while (p.z < distance && time < 5.0f && v.z > 1.0f) {
        Korvane::Projectile::Integrate(p, v, fen::Physics::gravity(), gravityPower, dt, p, v);
        time += dt;
    }
    drop = -p.y;
}

bool Alive(const MoveOnPointScript& duck) {
    const Korvane::Health* health = duck.GetComponent<Korvane::Health>();
    return duck.gameObject().activeInHierarchy() && health && health->isAlive();
}

} // namespace

bool HuntAimFollow::Start(fen::GameObject& player, MoveOnPointScript& duck) {
    if (!player.GetComponent<Korvane::FirstPersonController>())
        return false;
    HuntAimFollow* follow = player.GetComponent<HuntAimFollow>();
    if (!follow)
        follow = player.AddComponent<HuntAimFollow>();
    // A follower already on the player is reused, so a second call replaces the duck and takes a
    // new shot count.
    follow->m_Duck = fen::Handle<MoveOnPointScript>(&duck);
    follow->m_ShotsAtStart = follow->ShotsFired();
    return follow->Aim();
}

void HuntAimFollow::OnFrame() {
    MoveOnPointScript* duck = m_Duck.Get();
    if (!duck)
        return;
    // Compared for any change, so a weapon with shots leaving the slots ends the following too.
    if (ShotsFired() != m_ShotsAtStart || !Alive(*duck)) {
        m_Duck.Reset();
        return;
    }
    // The pause halts the view with everything else.
    if (fen::Time::timeScale() > 0.0f)
        Aim();
}

bool HuntAimFollow::Aim() {
    const MoveOnPointScript* duck = m_Duck.Get();
    auto* fp = GetComponent<Korvane::FirstPersonController>();
    if (!duck || !fp)
        return false;
    auto* character = GetComponent<Korvane::PlayerCharacter>();
    Korvane::PlayerCamera* camera = character ? character->getCamera() : nullptr;
    const glm::vec3 eye = camera ? camera->transform().position() : transform().position();
    float speed = 0.0f, gravityPower = 0.0f;
    ShotOf(character ? character->weaponsManager() : nullptr, speed, gravityPower);
    // Lead the duck by the shot's flight time and hold over its drop; a few rounds settle it.
    const glm::vec3 velocity = DuckVelocity(*duck);
    glm::vec3 target = duck->transform().position();
    float time = 0.0f, drop = 0.0f;
    // The lead is added to the duck's present place each round, so rounds refine it and do not add
    // up. A duck 30 m off crossing at 10 m/s with a 0.4 s flight is led by 4 m, and the next round
    // measures to that point, about 30.3 m away.
    for (int round = 0; round < 3; ++round) {
        Flight(glm::length(target - eye), speed, gravityPower, time, drop);
        target = duck->transform().position() + velocity * time;
    }
    fp->LookToward(target + glm::vec3(0.0f, drop, 0.0f), true);
    return true;
}

int HuntAimFollow::ShotsFired() const {
    auto* character = GetComponent<Korvane::PlayerCharacter>();
    Korvane::WeaponsManager* weapons = character ? character->weaponsManager() : nullptr;
    // Summed over the slots, not just the gun in hand, so switching guns does not look like a
    // shot.
    int shots = 0;
    if (weapons)
        for (const Korvane::WeaponSlot& slot : weapons->weapons)
            if (Korvane::WeaponBase* w = slot.weapon.Get())
                shots += w->shotsFired();
    return shots;
}
