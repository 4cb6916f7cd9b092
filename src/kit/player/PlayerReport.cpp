/*
 * Fills the "player" section of the run report from one tracked controller. Track stores a handle
 * and Install registers a callback that looks the handle up when the section is built, so the two
 * can be called in either order.
 */
#include "kit/player/PlayerReport.h"

#include "kit/damage/Health.h"
#include "kit/player/FirstPersonController.h"
#include "platform/core/Report.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"

namespace Korvane {

namespace {
// One handle for the whole program; each Track call replaces the former controller, and a
// destroyed one reads as null.
fen::Handle<FirstPersonController>& Tracked() {
    static fen::Handle<FirstPersonController> tracked;
    return tracked;
}
} // namespace

void PlayerReport::Track(FirstPersonController& controller) { Tracked() = &controller; }

void PlayerReport::Install() {
    fen::Report::SetSection("player", []() -> nlohmann::json {
        FirstPersonController* c = Tracked().Get();
        if (!c)
            return nullptr;
        const glm::vec3 p = c->transform().position();
        nlohmann::json j;
        j["position"] = {p.x, p.y, p.z};
        j["yaw"] = c->lookRotation().x;
        j["pitch"] = c->lookRotation().y;
        j["grounded"] = c->isGrounded();
        j["crouched"] = c->isCrouched();
        j["climbing"] = c->isClimbing();
        j["running"] = c->isRunning();
        j["lastFallDamage"] = c->lastFallDamage();
        if (fen::CharacterController* cc = c->characterController())
            j["capsuleHeight"] = cc->height();
        // Without a Health component the key stays with a null value, whereas capsuleHeight is
        // left out when there is no character controller.
        if (Health* h = c->GetComponent<Health>())
            j["health"] = h->CurrentHealth();
        else
            j["health"] = nullptr;
        return j;
    });
}

} // namespace Korvane
