#include "game/GameSetup.h"

#include "ads/AdsTypes.h"
#include "hunt/HuntTypes.h"
#include "kit/damage/KitDamageTypes.h"
#include "kit/input/KitInputTypes.h"
#include "kit/utils/KitUtilsTypes.h"
#include "menus/MenuTypes.h"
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
    RegisterAdsTypes();
    RegisterHuntTypes();
    RegisterMenuTypes();
}

void InstallSystems(Engine& engine, bool headless) {
    PhysicsSystem::Get(engine);
    if (!engine.GetSystem<InputSystem>())
        engine.AddSystem<InputSystem>();
    UiSystem::Ensure(engine);
    AnimationSystem::Ensure(engine);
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
