/*
 * Builds a small armed player in steps that must come in order: MakePlayer, then AddGun for each
 * weapon, then Build. The weapons holder stays inactive until Build, so the manager starts with
 * its slot list, carrying limit and gun choice already in place. Tests may change guns, slots and
 * backpack up to that point. Bullet and effect tests skip the player and use just the registered
 * types, the stepping and the removal helpers.
 */
#pragma once
// A player with a camera, a backpack, a weapons manager and firearms under it, a pellet
// template, and frame steps of 1/64 s so rate periods land on whole frames.
#include "kit/utils/KitFixture.h"

#include "kit/ballistics/KitBallisticsTypes.h"
#include "kit/ballistics/Projectile.h"
#include "kit/damage/PlayerCharacter.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/Firearms.h"
#include "kit/weapons/KitWeaponsTypes.h"
#include "kit/weapons/WeaponsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Template.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/render/Camera.h"

#include <nlohmann/json.hpp>

namespace Korvane::test::weapons {

// A power of two, so sums of frames are exact in floating point: 32 frames are exactly 0.5 s.
inline constexpr float kDt = 1.0f / 64.0f;

class WeaponsFixture : public KitFixture {
public:
    WeaponsFixture() {
        // The types are registered before the pellet is parsed below, because its JSON names the
        // Projectile component by string.
        fen::RegisterPhysicsTypes();
        RegisterKitBallisticsTypes();
        RegisterKitWeaponsTypes();
        WeaponsManager::SetGunChoiceSource(&Choice);
        // The choice is static and outlives a test, so each test starts again from -1.
        s_Choice = -1;
        pellet.name = "TestPellet";
        pellet.asset = fen::Template::FromJson(
            "TestPellet", nlohmann::json::parse(R"({"name": "Pellet", "components": [{"type": "Projectile"}]})"));
    }
    // The source is set on the class, not on one manager, so it is taken back for tests that do
    // not use this fixture.
    ~WeaponsFixture() override { WeaponsManager::SetGunChoiceSource(nullptr); }

    static int Choice() { return s_Choice; }
    static inline int s_Choice = -1;

    // The player with its manager; weapons are added with AddGun before Build.
    void MakePlayer() {
        playerGo = Create("Player");
        playerGo->tag("Player");
        playerGo->AddComponent<fen::AudioSource>();
        player = playerGo->AddComponent<PlayerCharacter>();
        backpack = playerGo->AddComponent<AmmoBackpack>();
        backpack->ammunition = {Ammunition{"shells", "", 20, 40}};
        camera = Create("Camera", &playerGo->transform());
        camera->AddComponent<fen::Camera>();
        holder = Create("Weapons", &camera->transform());
        // Switched off before the manager is added, so that the manager does not start with an
        // empty list.
        holder->SetActive(false);
        manager = holder->AddComponent<WeaponsManager>();
        manager->weapons.clear();
    }

    Firearms* AddGun(const std::string& name, bool available = true, EWeaponType type = EWeaponType::Standart) {
        fen::GameObject* go = Create(name, &holder->transform());
        auto* gun = go->AddComponent<Firearms>();
        fen::GameObject* muzzle = Create("Muzzle", &go->transform());
        muzzle->transform().localPosition({0.0f, 0.0f, 1.0f});
        gun->projectileOuter = &muzzle->transform();
        gun->projectiles = {ProjectileSlot(5)};
        // Must equal the name in the backpack's list, or the gun has no reserve to draw on.
        gun->projectiles[0].ammoType = "shells";
        gun->projectiles[0].projectile = pellet;
        gun->maxAmmo = 5;
        gun->dispersion = 0.0f;
        WeaponSlot slot;
        slot.available = available;
        slot.type = type;
        slot.weapon = gun;
        // The slot index is the order of the AddGun calls, which tests rely on when they select by
        // number.
        manager->weapons.push_back(slot);
        return gun;
    }

    void Build(int maxWeapons = 3) {
        // Set before activation, since the limit is applied while the manager starts.
        manager->maxWeapons = maxWeapons;
        holder->SetActive(true);
        Step(1, kDt);
    }

    // Destroyed at the end of one frame.
    void Remove(fen::GameObject* go) {
        // Destroy takes effect at the end of the frame, so the step makes the object gone on
        // return. Pointers into it or its children are dead from then on.
        engine->Destroy(go);
        Step(1, kDt);
    }

    int Pellets() { return static_cast<int>(engine->FindObjectsOfType<Projectile>().size()); }

    fen::TemplateRef pellet;
    fen::GameObject* playerGo = nullptr;
    fen::GameObject* camera = nullptr;
    fen::GameObject* holder = nullptr;
    PlayerCharacter* player = nullptr;
    AmmoBackpack* backpack = nullptr;
    WeaponsManager* manager = nullptr;
};

} // namespace Korvane::test::weapons
