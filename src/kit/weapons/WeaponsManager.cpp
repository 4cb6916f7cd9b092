/*
 * Tracks which slot of the weapon list is in the player's hand and passes the player's actions on
 * to that weapon. The slot index states what should be held, while the cached weapon, firearm and
 * sway references state what is held; selection, pickup and drop move the index, then start one
 * change routine that puts the old weapon away and brings the references up to date. Input calls
 * first ask whether the hand is ready, so they do nothing during a change, a reload or a zoom.
 * Availability flags are the source of the Standart count, so code that clears a flag recounts
 * afterwards. The HUD is refreshed from the same cached references.
 */
#include "kit/weapons/WeaponsManager.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/player/PlayerCamera.h"
#include "kit/hud/HudElements.h"
#include "kit/input/KVNInputManager.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/utils/KVNAudio.h"
#include "kit/weapons/AmmoBackpack.h"
#include "kit/weapons/Firearms.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace Korvane {

namespace {
// Shared by all managers and read once in OnCreate, so a source installed after that has no effect
// on a manager already created.
int (*s_GunChoice)() = nullptr;
}

PlayerCharacter* WeaponsManager::player() const { return m_Player.Get(); }

FirstPersonWeaponSway* WeaponsManager::m_FPWeapSway() const { return m_FPWeapSwayHandle.Get(); }

void WeaponsManager::SetGunChoiceSource(int (*source)()) { s_GunChoice = source; }

void WeaponSlot::Reflect(fen::TypeBuilder<WeaponSlot>& t) {
    t.Field("available", &WeaponSlot::available)
        .Field("type", &WeaponSlot::type)
        .Field("weapon", &WeaponSlot::weapon)
        .Field("subWeapon", &WeaponSlot::subWeapon)
        .Field("dropout", &WeaponSlot::dropout);
}

void WeaponsManager::Reflect(fen::TypeBuilder<WeaponsManager>& t) {
    t.Field("maxWeapons", &WeaponsManager::maxWeapons)
        .Field("switchWeapon", &WeaponsManager::switchWeapon)
        .Field("switchShootingMode", &WeaponsManager::switchShootingMode)
        .Field("subWeaponOnOff", &WeaponsManager::subWeaponOnOff)
        .Field("switchProjectile", &WeaponsManager::switchProjectile)
        .Field("ironsightingMode", &WeaponsManager::ironsightingMode)
        .Field("weapons", &WeaponsManager::weapons);
    t.Method("WeaponFire", &WeaponsManager::WeaponFire)
        .Method("ReloadWeapon", &WeaponsManager::ReloadWeapon)
        .Method("SelectWeaponByIndex", &WeaponsManager::SelectWeaponByIndex)
        .Method("SelectNextWeapon", &WeaponsManager::SelectNextWeapon)
        .Method("SelectPreviousWeapon", &WeaponsManager::SelectPreviousWeapon);
}

// During a change the index already names the new slot while the cached references still describe
// the old one, so this returns the outgoing weapon until the routine swaps them. The object tested
// for visibility is the slot's main weapon, even when a sub-weapon is selected.
WeaponBase* WeaponsManager::weapon() const {
    fen::GameObject* go = m_WeaponGo.Get();
    if (!InRange(m_WeaponIndex) || !go || !go->activeInHierarchy())
        return nullptr;
    return m_Weapon.Get();
}

Firearms* WeaponsManager::firearm() const { return weapon() ? m_Firearm.Get() : nullptr; }

// An empty hand counts as busy too. Ready therefore implies a non-null weapon(), which the input
// methods rely on when they dereference it; callers that accept an empty hand must test weapon()
// first.
bool WeaponsManager::bespoken() const {
    if (!weapon())
        return true;
    if (Firearms* f = firearm(); f && f->isReloading())
        return true;
    if (PlayerCharacter* p = player(); p && !p->isAlive())
        return true;
    if (const FirstPersonWeaponSway* sway = m_FPWeapSway(); sway && (sway->ironsightZooming() || sway->isChanging()))
        return true;
    return m_Changing;
}

// A switched-off manager holds fire (the game does that while its result panels are up).
bool WeaponsManager::Ready() const { return enabled() && !bespoken(); }

void WeaponsManager::OnCreate() {
    m_WeaponIndex = s_GunChoice ? s_GunChoice() : 0;
    // The count starts at 1, so with maxWeapons 2 only one further Standart slot is kept.
    m_WeaponsCount = 1;
    m_IsSubweapon = false;
    // The upper bound is at least 1, so an empty list still gives a valid range. With 3 slots a
    // setting of 5 becomes 3, and 0 becomes 1.
    maxWeapons = fen::Math::Clamp(maxWeapons, 1, std::max(1, size()));
    m_Audio = GetComponent<fen::AudioSource>();
    Utils::KVNAudio::SetupForSFX(m_Audio.Get());
    m_Player = GetComponentInParent<PlayerCharacter>();
}

// References come first: the change that InitialiseWeapons may start takes them as the outgoing
// weapon.
void WeaponsManager::OnStart() {
    RefreshReferences(m_WeaponIndex);
    InitialiseWeapons();
    UpdateHud(false);
    RefreshInformerAndCrosshair();
}

// The routine clears m_Changing only at its end. Stopped halfway, it would leave the flag set and
// every later selection would be refused, so the flag is cleared here.
void WeaponsManager::OnDisable() {
    StopRoutine(ChangeRoutine);
    m_Changing = false;
    if (FirstPersonWeaponSway* sway = m_FPWeapSway())
        sway->FullReset();
}

// Points the cached references at slot i's main weapon, without touching m_WeaponIndex or
// switching any object on. A slot with no weapon, or a weapon with no sway, passes null on to the
// controller and camera, which drops the previous sway.
void WeaponsManager::RefreshReferences(int i) {
    // An index outside the list (a choice of -1, or past the end) describes no weapon.
    WeaponBase* w = InRange(i) ? weapons[static_cast<std::size_t>(i)].weapon.Get() : nullptr;
    m_Weapon = w;
    m_WeaponGo = w ? &w->gameObject() : nullptr;
    m_Firearm = dynamic_cast<Firearms*>(w);
    // ChangeWeapon calls this before it activates the new weapon, so the lookup has to work on an
    // object that is still switched off.
    FirstPersonWeaponSway* sway = w ? w->gameObject().GetComponentInChildren<FirstPersonWeaponSway>(true) : nullptr;
    m_FPWeapSwayHandle = sway;
    // The camera and the movement controller read the sway of the weapon in hand.
    PlayerCharacter* p = player();
    fen::GameObject* root = p ? &p->gameObject() : &transform().root().gameObject();
    if (auto* controller = root->GetComponent<FirstPersonController>())
        controller->SetCurrentFPWeapSway(sway);
    if (PlayerCamera* camera = p ? p->getCamera() : nullptr)
        camera->SetCurrentFPWeapSway(sway);
}

// Settles which slots the player starts with, leaves every weapon object hidden, then picks the
// first one to hold.
void WeaponsManager::InitialiseWeapons() {
    for (int i = 0; i < size(); ++i) {
        WeaponSlot& slot = weapons[static_cast<std::size_t>(i)];
        WeaponBase* w = slot.weapon.Get();
        if (w)
            w->gameObject().SetActive(true);
        // The stored flag of a Thrown slot is overwritten: it is available only with rounds loaded
        // or matching rounds in the backpack.
        if (slot.type == EWeaponType::Thrown) {
            auto* f = dynamic_cast<Firearms*>(w);
            AmmoBackpack* pack = player() ? player()->ammoBackpack() : nullptr;
            const ProjectileSlot* ps = f ? f->currentSlot() : nullptr;
            slot.available = (f && !f->isEmpty()) || (pack && ps && !pack->IsEmpty(ps->ammoType));
        }
        // Drop recounts from the flags, which replaces the starting count of 1. With maxWeapons 2
        // and slots 0, 1 and 2 all available Standart, slot 0 raises the count to 2, slot 1 is
        // dropped and the recount gives 2 (slots 0 and 2), then slot 2 is dropped and leaves 1.
        if (m_WeaponsCount < maxWeapons) {
            if (slot.available && slot.type == EWeaponType::Standart)
                ++m_WeaponsCount;
        } else if (slot.type == EWeaponType::Standart) {
            Drop(i, -1);
        }
        if (WeaponBase* again = slot.weapon.Get())
            again->gameObject().SetActive(false);
    }
    // A choice below the list starts the search at its first slot.
    for (int i = std::max(0, m_WeaponIndex + 1); i < size(); ++i)
        if (SlotAvailable(i)) {
            m_WeaponIndex = i;
            RunChange();
            return;
        }
}

// Set m_WeaponIndex before calling this, since the routine reads it to find the incoming slot. The
// routine name is the one OnDisable stops.
void WeaponsManager::RunChange() { engine().scheduler().Start(*this, ChangeWeapon(), ChangeRoutine); }

// Runs over several frames: the outgoing weapon is handled through the cached references, then the
// slot at m_WeaponIndex is brought in. Each wait fetches the sway from its handle again, because
// the object may be gone after a frame has passed; a null ends the wait.
fen::Routine WeaponsManager::ChangeWeapon() {
    m_Changing = true;
    // The old weapon's sway: its clip plays out, its zoom comes off, it drops out of view.
    // Without a sway the change completes at once.
    while (FirstPersonWeaponSway* sway = m_FPWeapSway()) {
        if (!sway->isPlaying() || !sway->isActiveAndEnabled())
            break;
        co_await fen::NextFrame{};
    }
    if (FirstPersonWeaponSway* sway = m_FPWeapSway(); sway && sway->ironsightZoomed()) {
        sway->IronsightUnzoom();
        while (FirstPersonWeaponSway* s = m_FPWeapSway()) {
            if (!s->ironsightZooming())
                break;
            co_await fen::NextFrame{};
        }
    }
    // Skipped when the old object is already hidden, as at level start or after Drop has switched
    // off the weapon in hand, so no put-away sound or animation plays then.
    if (fen::GameObject* old = m_WeaponGo.Get(); old && old->activeInHierarchy()) {
        if (m_WeaponsCount >= 1)
            Play(switchWeapon);
        if (FirstPersonWeaponSway* sway = m_FPWeapSway())
            sway->DropoutAnimation();
    }
    while (FirstPersonWeaponSway* sway = m_FPWeapSway()) {
        if (!sway->isChanging())
            break;
        co_await fen::NextFrame{};
    }
    // This must come before RefreshReferences, which overwrites the handle to the old object. It
    // also runs when the index is -1, and that is how the last weapon leaves the hand.
    if (fen::GameObject* old = m_WeaponGo.Get())
        old->SetActive(false);
    if (haveAnyWeapon()) {
        // A change ends on the slot's main weapon, even if the sub-weapon was in use before.
        m_IsSubweapon = false;
        RefreshReferences(m_WeaponIndex);
        if (fen::GameObject* go = m_WeaponGo.Get())
            go->SetActive(true);
        if (FirstPersonWeaponSway* sway = m_FPWeapSway())
            sway->DropinAnimation();
    }
    m_Changing = false;
    UpdateHud(true);
}

void WeaponsManager::Play(const fen::AssetRef<fen::AudioClip>& clip) {
    if (fen::AudioSource* audio = m_Audio.Get(); audio && clip.asset)
        audio->PlayOneShot(clip);
}

void WeaponsManager::WeaponFire() {
    if (Ready())
        weapon()->StartShooting();
}

void WeaponsManager::WeaponReset() {
    if (Ready())
        weapon()->WeaponReset();
}

void WeaponsManager::ReloadWeapon() {
    if (Ready())
        if (Firearms* f = firearm())
            f->StartReloading();
}

void WeaponsManager::SwitchFiremode() {
    if (Ready() && !isMelee() && weapon()->SwitchShootingMode())
        Play(switchShootingMode);
}

// isMelee is true exactly when firearm() is null, so testing it first makes the dereference valid.
void WeaponsManager::SwitchAmmotype() {
    if (Ready() && !isMelee() && firearm()->SwitchProjectileType())
        Play(switchProjectile);
}

// Only the weapon and firearm references swap. The visible object and the sway remain those of the
// main weapon, so weapon() keeps working as long as the main object is active.
void WeaponsManager::SwitchToSubWeapon() {
    if (!Ready() || isMelee())
        return;
    WeaponSlot& slot = weapons[static_cast<std::size_t>(m_WeaponIndex)];
    if (!slot.subWeapon)
        return;
    m_IsSubweapon = !m_IsSubweapon;
    m_Weapon = m_IsSubweapon ? slot.subWeapon.Get() : slot.weapon.Get();
    m_Firearm = dynamic_cast<Firearms*>(m_Weapon.Get());
    Play(subWeaponOnOff);
    UpdateHud(false);
}

void WeaponsManager::SelectWeaponByIndex(int i) {
    // Selection works with nothing in hand; only a weapon that is there can be busy.
    if (m_Changing || i == m_WeaponIndex || !InRange(i) || !SlotAvailable(i))
        return;
    if (weapon() && (bespoken() || !weapon()->weaponReady()))
        return;
    m_WeaponIndex = i;
    RunChange();
}

// Searches the slots after the current one, then wraps to the start. With 4 slots, slot 2 in hand
// and only 0 and 2 available, the first pass tests 3 and the second finds 0. If no other slot is
// available, nothing changes.
void WeaponsManager::SelectNextWeapon() {
    if (m_Changing || (weapon() && (bespoken() || !weapon()->weaponReady())))
        return;
    int found = -1;
    for (int i = std::max(0, m_WeaponIndex + 1); i < size() && found < 0; ++i)
        if (SlotAvailable(i))
            found = i;
    for (int i = 0; i < size() && found < 0; ++i)
        if (i != m_WeaponIndex && SlotAvailable(i))
            found = i;
    if (found >= 0) {
        m_WeaponIndex = found;
        RunChange();
    }
}

void WeaponsManager::SelectPreviousWeapon() {
    if (m_Changing || (weapon() && (bespoken() || !weapon()->weaponReady())))
        return;
    int found = -1;
    // The min handles an index past the end: with 3 slots and index 7 the search starts at slot 2.
    // With index -1 this pass is empty and the next one starts from the last slot.
    for (int i = std::min(m_WeaponIndex, size()) - 1; i >= 0 && found < 0; --i)
        if (SlotAvailable(i))
            found = i;
    for (int i = size() - 1; i >= 0 && found < 0; --i)
        if (i != m_WeaponIndex && SlotAvailable(i))
            found = i;
    if (found >= 0) {
        m_WeaponIndex = found;
        RunChange();
    }
}

int WeaponsManager::FirstAvailableOther() const {
    for (int i = 0; i < size(); ++i)
        if (i != m_WeaponIndex && SlotAvailable(i))
            return i;
    return -1;
}

// Moves the index only; the caller has to start the change.
bool WeaponsManager::FindFirstAvailable() {
    const int i = FirstAvailableOther();
    if (i < 0)
        return false;
    m_WeaponIndex = i;
    return true;
}

// Does nothing while the backpack still holds rounds for the current projectile, since the weapon
// can then be reloaded.
void WeaponsManager::ChangeEmptyToFirstAvaliable() {
    if (m_Changing)
        return;
    Firearms* f = firearm();
    AmmoBackpack* pack = player() ? player()->ammoBackpack() : nullptr;
    if (f && pack && f->currentSlot() && !pack->IsEmpty(f->currentSlot()->ammoType))
        return;
    // A used-up Thrown slot is given up. The change runs even if no other slot was found: with no
    // available slot left, Recount sets the index to -1 and the routine just hides the old weapon.
    // The flag must be cleared before Recount for that to happen.
    if (InRange(m_WeaponIndex) && weapons[static_cast<std::size_t>(m_WeaponIndex)].type == EWeaponType::Thrown) {
        weapons[static_cast<std::size_t>(m_WeaponIndex)].available = false;
        FindFirstAvailable();
        Recount();
        RunChange();
        return;
    }
    if (FindFirstAvailable())
        RunChange();
}

// Only Standart slots count towards maxWeapons; Keep and Thrown ones are carried freely. The index
// becomes -1 only if no Standart slot is left and the current slot is unavailable too, so a held
// Keep weapon stays in hand.
void WeaponsManager::Recount() {
    m_WeaponsCount = 0;
    for (const WeaponSlot& s : weapons)
        if (s.available && s.type == EWeaponType::Standart)
            ++m_WeaponsCount;
    if (m_WeaponsCount == 0 && !SlotAvailable(m_WeaponIndex))
        m_WeaponIndex = -1;
    UpdateHud(false);
}

void WeaponsManager::DropCurrentWeapon() {
    if (!Ready())
        return;
    Drop(m_WeaponIndex, FirstAvailableOther());
}

// Throws out slot i and takes slot r into the hand; r of -1 starts no change.
void WeaponsManager::Drop(int i, int r) {
    auto firstStandart = [this](int except) {
        for (int k = 0; k < size(); ++k)
            if (k != except && SlotAvailable(k) && weapons[static_cast<std::size_t>(k)].type == EWeaponType::Standart)
                return k;
        return -1;
    };
    // With no slot given, the first Standart slot other than r goes. If r is the only one, r
    // itself is dropped with no replacement. The nested call gets a valid index, so it does not
    // come back here.
    if (i < 0) {
        if (const int k = firstStandart(r); k >= 0)
            Drop(k, r);
        else if (const int any = firstStandart(-1); any >= 0)
            Drop(any, -1);
        return;
    }
    if (m_WeaponsCount < 1 || !SlotAvailable(i))
        return;
    // A Standart slot goes in place of a Keep or Thrown one, sparing r if possible, and the hand
    // is left alone. With a Keep weapon in slot 0 in hand, Standart ones in 1 and 2, and r = 1,
    // slot 2 is thrown out and r becomes -1.
    if (weapons[static_cast<std::size_t>(i)].type != EWeaponType::Standart) {
        int k = firstStandart(r);
        if (k < 0)
            k = firstStandart(-1);
        if (k >= 0)
            i = k;
        r = k >= 0 ? -1 : r;
    }
    ThrowOut(i);
    WeaponSlot& slot = weapons[static_cast<std::size_t>(i)];
    if (WeaponBase* w = slot.weapon.Get())
        w->gameObject().SetActive(false);
    slot.available = false;
    if (r >= 0) {
        m_WeaponIndex = r;
        RunChange();
    }
    Recount();
    // Tested after the recount. With maxWeapons 2, a plain drop goes from 2 to 1 and plays the
    // sound; a pickup that swaps one weapon for another ends at 2 and does not.
    if (!crowded())
        Play(switchWeapon);
    UpdateHud(true);
}

// Without a dropout item nothing appears in the world, but Drop still empties the slot.
void WeaponsManager::ThrowOut(int i) {
    WeaponSlot& slot = weapons[static_cast<std::size_t>(i)];
    if (!slot.dropout) {
        fen::Log::Error("Dropout item is null! Item index in weapons: " + std::to_string(i));
        return;
    }
    PlayerCharacter* p = player();
    PlayerCamera* camera = p ? p->getCamera() : nullptr;
    const glm::vec3 forward = p ? p->transform().forward() : transform().forward();
    const glm::vec3 from = camera ? camera->transform().position() : transform().position();
    fen::GameObject* copy = engine().Instantiate(
        *slot.dropout.asset, from + forward * 0.2f + glm::vec3(0.0f, 0.1f, 0.0f), fen::Random::Rotation());
    if (!copy)
        return;
    if (auto* body = copy->GetComponent<fen::Rigidbody>()) {
        // Scaling the impulse by mass gives every item the same launch speed: mass * 4 divided by
        // mass is 4 units per second. The torque below is not scaled.
        body->AddForce(forward * (body->mass() * 4.0f), fen::EForceMode::Impulse);
        const float spin = fen::Random::Range(0, 2) == 0 ? 15.0f : -15.0f;
        body->AddTorque(copy->transform().up() * spin, fen::EForceMode::Impulse);
    }
}

// Returns the first match if names repeat. A miss is logged as an error, and that includes plain
// queries through WeaponIsAvailable and WeaponTypeIsStandart.
int WeaponsManager::FindByName(const std::string& name) const {
    const std::vector<std::string> names = GetNames();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<int>(i);
    fen::Log::Error("ERR: incorrect weapon name: " + name);
    return -1;
}

// A slot without a weapon adds an empty string, so positions in the result match slot indices,
// which FindByName depends on.
std::vector<std::string> WeaponsManager::GetNames() const {
    std::vector<std::string> out;
    for (const WeaponSlot& s : weapons)
        out.push_back(s.weapon ? s.weapon.Get()->gameObject().name() : std::string());
    return out;
}

bool WeaponsManager::WeaponIsAvailable(const std::string& name) const {
    const int i = FindByName(name);
    return i >= 0 && weapons[static_cast<std::size_t>(i)].available;
}

bool WeaponsManager::WeaponTypeIsStandart(const std::string& name) const {
    const int i = FindByName(name);
    return i >= 0 && weapons[static_cast<std::size_t>(i)].type == EWeaponType::Standart;
}

// Returns false, with nothing changed, for an unknown name or a weapon the player already has.
bool WeaponsManager::PickupWeapon(const std::string& name, bool isFirearm, int cartridges) {
    const int i = FindByName(name);
    if (i < 0 || weapons[static_cast<std::size_t>(i)].available)
        return false;
    WeaponSlot& slot = weapons[static_cast<std::size_t>(i)];
    slot.available = true;
    // Loaded rounds are capped: with maxAmmo 30, 45 cartridges give 30.
    if (isFirearm)
        if (auto* f = dynamic_cast<Firearms*>(slot.weapon.Get()); f && f->currentSlot())
            f->currentSlot()->SetAmmo(std::min(f->maxAmmo, cartridges));
    // The count does not include the new slot yet, so this asks whether there was room before the
    // pickup. With room, the weapon goes into the hand only if the hand was empty. Without room, a
    // Standart weapon replaces one through Drop, while a Keep or Thrown one just becomes
    // available.
    if (!crowded()) {
        if (!weapon()) {
            m_WeaponIndex = i;
            RunChange();
        }
        Recount();
    } else if (slot.type == EWeaponType::Standart) {
        Drop(m_WeaponIndex, i);
    }
    return true;
}

// By index the slot only becomes available; its magazine is left as it is.
bool WeaponsManager::PickupWeapon(int index, bool isFirearm, int cartridges) {
    (void)isFirearm;
    (void)cartridges;
    if (!InRange(index) || weapons[static_cast<std::size_t>(index)].available)
        return false;
    weapons[static_cast<std::size_t>(index)].available = true;
    RefreshReferences(index);
    Recount();
    return true;
}

HudElements* WeaponsManager::hud() const {
    const PlayerCharacter* p = player();
    const fen::GameObject& root = p ? p->gameObject() : transform().root().gameObject();
    const KVNInputManager* input = root.GetComponent<KVNInputManager>();
    return input ? input->hud() : nullptr;
}

// A dead player's HUD is left as it is. Ammunition and firing mode are written only for a firearm,
// and the reserve count only if there is a backpack; updateAll adds the weapon name and the
// crosshair.
void WeaponsManager::UpdateHud(bool updateAll) {
    const PlayerCharacter* p = player();
    if (p && !p->isAlive())
        return;
    HudElements* h = hud();
    if (!h)
        return;
    if (const Firearms* f = firearm()) {
        h->crosshair().UpdatePosition(f->dispersion);
        WeaponInformer& informer = h->weaponInformer();
        if (const ProjectileSlot* slot = f->currentSlot()) {
            const AmmoBackpack* pack = p ? p->ammoBackpack() : nullptr;
            if (pack) {
                informer.UpdateAmmoIcon(pack->GetHudIcon(slot->ammoType));
                informer.UpdateAllAmmoInfo(pack->GetCurrentAmmo(slot->ammoType));
            }
            informer.UpdateCurrentAmmoInfo(slot->currentAmmo);
        }
        informer.UpdateShootingModeIcon(f->firingMode());
    }
    if (updateAll)
        RefreshInformerAndCrosshair();
}

ECrosshair::EPointMode WeaponsManager::GetCurrentWeaponPointMode(ECrosshair::EView& view) const {
    const FirstPersonWeaponSway* sway = weapon() ? m_FPWeapSway() : nullptr;
    if (!sway) {
        view = ECrosshair::EView::Point;
        return ECrosshair::EPointMode::BigPoint;
    }
    view = sway->crosshairView;
    return view == ECrosshair::EView::ALL ? ECrosshair::EPointMode::SmallPoint : ECrosshair::EPointMode::BigPoint;
}

void WeaponsManager::RefreshInformerAndCrosshair() {
    HudElements* h = hud();
    if (!h)
        return;
    ECrosshair::EView view = ECrosshair::EView::OFF;
    const ECrosshair::EPointMode mode = GetCurrentWeaponPointMode(view);
    h->crosshair().SetPointSprite(mode);
    // The sway handle outlives the weapon's visibility, so with an empty hand it can still give
    // the last weapon's sway, whose move speed is set back to 1.
    if (!weapon())
        if (FirstPersonWeaponSway* sway = m_FPWeapSway())
            sway->moveSpeed(1.0f);
    if (view != ECrosshair::EView::OFF)
        h->crosshair().SetActive(view);
    // A knife has its name shown, not the empty counts of a gun.
    const WeaponBase* w = weapon();
    h->weaponInformer().ShowWeapon(w != nullptr, firearm() != nullptr);
    if (w)
        h->weaponInformer().UpdateWeaponName(w->gameObject().name());
}

// Works on a copy of the companions and hands the whole set back, so entries not assigned here
// keep their values. The callbacks hold a handle instead of a raw pointer: called after the
// manager is gone, they do nothing.
void WeaponsManager::FillCompanions(KVNInputManager& input) {
    KVNInputManager::Companions c = input.companions();
    fen::Handle<WeaponsManager> self = this;
    auto call = [self](void (WeaponsManager::*op)()) {
        return [self, op] {
            if (WeaponsManager* m = self.Get())
                (m->*op)();
        };
    };
    c.weaponFire = call(&WeaponsManager::WeaponFire);
    c.weaponReset = call(&WeaponsManager::WeaponReset);
    c.reloadWeapon = call(&WeaponsManager::ReloadWeapon);
    c.switchFiremode = call(&WeaponsManager::SwitchFiremode);
    c.switchAmmotype = call(&WeaponsManager::SwitchAmmotype);
    c.switchToSubWeapon = call(&WeaponsManager::SwitchToSubWeapon);
    c.dropCurrentWeapon = call(&WeaponsManager::DropCurrentWeapon);
    c.selectPreviousWeapon = call(&WeaponsManager::SelectPreviousWeapon);
    c.selectNextWeapon = call(&WeaponsManager::SelectNextWeapon);
    c.selectWeaponByIndex = [self](int i) {
        if (WeaponsManager* m = self.Get())
            m->SelectWeaponByIndex(i);
    };
    input.companions(std::move(c));
}

} // namespace Korvane
