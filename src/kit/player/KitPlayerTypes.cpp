/*
 * Binds each player component class to a string equal to its class name, then installs the run
 * report's callback. Nothing is created here, and that callback answers null until a movement
 * controller has been handed to PlayerReport::Track.
 */
#include "kit/player/KitPlayerTypes.h"

#include "kit/player/BodyAnimator.h"
#include "kit/player/CameraHeadBob.h"
#include "kit/player/FirstPersonController.h"
#include "kit/player/FirstPersonWeaponSway.h"
#include "kit/player/FootstepSFXManager.h"
#include "kit/player/Ladder.h"
#include "kit/player/PlayerCamera.h"
#include "kit/player/PlayerReport.h"
#include "platform/core/Reflect.h"

namespace Korvane {

void RegisterKitPlayerTypes() {
    fen::Types::Register<FirstPersonController>("FirstPersonController");
    fen::Types::Register<CameraHeadBob>("CameraHeadBob");
    fen::Types::Register<FirstPersonWeaponSway>("FirstPersonWeaponSway");
    fen::Types::Register<BodyAnimator>("BodyAnimator");
    fen::Types::Register<FootstepSFXManager>("FootstepSFXManager");
    fen::Types::Register<Ladder>("Ladder");
    fen::Types::Register<PlayerCamera>("PlayerCamera");
    PlayerReport::Install();
}

} // namespace Korvane
