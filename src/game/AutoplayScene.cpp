#include "game/AutoplayScene.h"

#include "hunt/MoveOnPointScript.h"
#include "kit/damage/Health.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/Types.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace fen::game {

namespace {

// A flying shot of the player's weapon, found by its class's name so the hunter needs no
// weapon code.
fen::GameObject* FindProjectile(fen::GameObject& go) {
    if (!go.activeInHierarchy())
        return nullptr;
    for (const auto& c : go.components())
        if (const fen::TypeInfo* type = fen::Types::Of(*c); type && type->name == "Projectile")
            return &go;
    for (fen::Transform* child : go.transform().children())
        if (fen::GameObject* found = FindProjectile(child->gameObject()))
            return found;
    return nullptr;
}

void CountProjectiles(fen::GameObject& go, int& count) {
    if (!go.activeInHierarchy())
        return;
    for (const auto& c : go.components())
        if (const fen::TypeInfo* type = fen::Types::Of(*c); type && type->name == "Projectile")
            ++count;
    for (fen::Transform* child : go.transform().children())
        CountProjectiles(child->gameObject(), count);
}

} // namespace

void CollectDucks(fen::GameObject& go, std::vector<fen::GameObject*>& out) {
    if (!go.activeInHierarchy())
        return;
    if (go.GetComponent<MoveOnPointScript>()) {
        Korvane::Health* health = go.GetComponent<Korvane::Health>();
        if (health && health->isAlive() && out.size() < out.capacity())
            out.push_back(&go);
        return;
    }
    for (fen::Transform* child : go.transform().children())
        CollectDucks(child->gameObject(), out);
}

// The duck's body: the first collider of the object or its children (found without the
// engine's list-building search, which would cost an allocation every frame).
Collider* BodyOf(fen::GameObject& go) {
    if (Collider* c = go.GetComponent<Collider>())
        return c;
    for (fen::Transform* child : go.transform().children())
        if (child->gameObject().activeInHierarchy())
            if (Collider* c = BodyOf(child->gameObject()))
                return c;
    return nullptr;
}

int CountProjectiles(fen::Engine& engine) {
    int count = 0;
    for (fen::GameObject* root : engine.RootObjects())
        CountProjectiles(*root, count);
    return count;
}

fen::GameObject* AnyProjectile(fen::Engine& engine) {
    for (fen::GameObject* root : engine.RootObjects())
        if (fen::GameObject* found = FindProjectile(*root))
            return found;
    return nullptr;
}

int HealthOf(fen::GameObject* duck) {
    Korvane::Health* h = duck ? duck->GetComponent<Korvane::Health>() : nullptr;
    return h ? h->currentHealth : 0;
}

bool ClearLineOfSight(const fen::Transform& eye, float distance) {
    // A duck behind the bank or the reeds, behind a decoy or under the water's face is no
    // shot, whatever the angles say; a duck in the way is as good as the one aimed at.
    // The player's body is on the layer that rays pass through.
    fen::RaycastHit hit;
    if (distance <= 0.0f ||
        !fen::Physics::Raycast(eye.position(), eye.forward(), hit, distance, fen::Physics::DefaultRaycastLayers,
                               fen::EQueryTriggerInteraction::Ignore))
        return true;
    const fen::Collider* collider = hit.collider.Get();
    for (const fen::Transform* t = collider ? &collider->transform() : nullptr; t; t = t->parent())
        if (t->gameObject().GetComponent<MoveOnPointScript>())
            return true;
    return !collider;
}

} // namespace fen::game
