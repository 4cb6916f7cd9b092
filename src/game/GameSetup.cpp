/*
 * Prepares the program in two steps: RegisterAllTypes makes each module's types known, platform
 * modules first and then the game's own, and InstallSystems puts the running systems on one
 * engine. Registration is done once per process, while installation is done for each engine passed
 * in. The gun choice is handed to the weapons manager as a function, so it is read when asked for,
 * not at registration.
 */
#include "game/GameSetup.h"

#include "ads/AdsTypes.h"
#include "hunt/HuntTypes.h"
#include "kit/ballistics/KitBallisticsTypes.h"
#include "kit/damage/KitDamageTypes.h"
#include "kit/hud/KitHudTypes.h"
#include "kit/input/KitInputTypes.h"
#include "kit/player/KitPlayerTypes.h"
#include "kit/menu/KitMenuTypes.h"
#include "kit/props/KitPropsTypes.h"
#include "kit/utils/KitUtilsTypes.h"
#include "kit/weapons/KitWeaponsTypes.h"
#include "kit/weapons/WeaponsManager.h"
#include "menus/MenuTypes.h"
#include "menus/gameUiManager.h"
#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/CoreTypes.h"
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/PhysicsRegistration.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/AdsSdkSystem.h"
#include "platform/ui/UiSystem.h"

namespace fen::game {

void RegisterAllTypes() {
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call made from within a registration returns at once
    // instead of starting over.
    done = true;
    RegisterCoreTypes();
    RegisterInputTypes();
    RegisterUiTypes();
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
    Korvane::RegisterKitUtilsTypes();
    Korvane::RegisterKitDamageTypes();
    Korvane::RegisterKitInputTypes();
    Korvane::RegisterKitBallisticsTypes();
    Korvane::RegisterKitPlayerTypes();
    Korvane::RegisterKitWeaponsTypes();
    // The weapons manager reads the menu's gun choice at the level's start.
    Korvane::WeaponsManager::SetGunChoiceSource([] { return gameUiManager::currentSelectGun; });
    Korvane::RegisterKitMenuTypes();
    Korvane::RegisterKitHudTypes();
    Korvane::RegisterKitPropsTypes();
    RegisterAdsTypes();
    RegisterHuntTypes();
    RegisterMenuTypes();
}

void InstallSystems(Engine& engine, bool headless) {
    PhysicsSystem::Get(engine);
    // An input system the caller has already added is kept.
    if (!engine.GetSystem<InputSystem>())
        engine.AddSystem<InputSystem>();
    UiSystem::Ensure(engine);
    AnimationSystem::Ensure(engine);
    // The current defaults are copied, changed in one field and put back, so the other audio
    // options keep their values. This has to come before Install, which is given no options of its
    // own here.
    if (headless) {
        // No sound card headless: the mixer still runs, driven by the frame loop.
        AudioDeviceOptions audio = AudioSystem::DefaultOptions();
        audio.frameDriven = true;
        AudioSystem::SetDefaultOptions(audio);
    }
    AudioSystem::Install(engine);
    AdsSdkSystem::Ensure(engine);
    RenderSystem::Ensure(engine);
}

} // namespace fen::game
