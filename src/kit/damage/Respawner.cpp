/*
 * Runs the return of a body or pickup as one coroutine on a separate timer object, since the body
 * itself is switched off meanwhile. StartRespawn sorts out the cases and spawns the timer;
 * StartPawn then waits, hides the body, counts the away time, brings it back and may grow it. The
 * body is held by handle and looked up again after a wait. The timer object must go at the end
 * too: Lost removes it when the body vanished, otherwise it is destroyed or attached to the sound.
 */
#include "kit/damage/Respawner.h"

#include "kit/utils/ComponentExtensions.h"
#include "kit/utils/EmptyMono.h"
#include "kit/utils/EventHandler.h"
#include "kit/utils/KVNAudio.h"
#include "kit/utils/KVNEventCodec.h"
#include "kit/utils/TagsManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"

#include <cmath>

namespace Korvane {

// Exposes the settings and the two events; the native pose, progress and seconds are run-time
// state and stay out.
void Respawner::Reflect(fen::TypeBuilder<Respawner>& t) {
    t.Field("spawnMode", &Respawner::spawnMode)
        .Field("minRespawnTime", &Respawner::minRespawnTime)
        .Field("maxRespawnTime", &Respawner::maxRespawnTime)
        .Field("spawnSFX", &Respawner::spawnSFX)
        .Field("smoothScale", &Respawner::smoothScale)
        .Field("scaleSpeed", &Respawner::scaleSpeed)
        .Field("RespawnStarted", &Respawner::RespawnStarted)
        .Field("RespawnEnded", &Respawner::RespawnEnded);
}

void Respawner::OnCreate() {
    if (TagsManager::IsPlayer(this)) {
        fen::Log::Error("ERR: Respawner can't use for Player");
        engine().Destroy(this);
        return;
    }
    // Reached only for objects other than the player. The pose is recorded here, before play can
    // move the object, because StartPosition mode puts it back exactly there.
    m_Transform = &transform();
    nativePosition = transform().position();
    nativeRotation = transform().rotation();
}

void Respawner::StartRespawn(fen::GameObject* bodyObj, float delay) {
    fen::Engine* engine = bodyObj ? bodyObj->engine() : nullptr;
    if (!engine)
        return;
    if (TagsManager::IsPlayer(bodyObj)) {
        fen::Log::Error("Player can't be Respawned");
        return;
    }
    auto* respawner = bodyObj->GetComponent<Respawner>();
    if (!respawner) {
        engine->Destroy(bodyObj, delay);
        return;
    }
    EmptyMono* timer = Utils::ComponentExtensions::SpawnEmptyMonoObject(*engine, "respawTimerOf-" + bodyObj->name());
    timer->StartRoutine(StartPawn(respawner, &timer->gameObject(), delay));
}

// Reports swapped bounds once per component, since the draw is repeated at each respawn and would
// otherwise fill the log.
float Respawner::DrawAwayTime() {
    if (minRespawnTime > maxRespawnTime && !m_ReportedTimes) {
        m_ReportedTimes = true;
        fen::Log::Error("Respawner minRespawnTime is above maxRespawnTime in: " + name());
    }
    // The draw lies between the two bounds whichever way round they are.
    return fen::Random::Range(minRespawnTime, maxRespawnTime);
}

// Guards the growth loop, which ends only when the factor reaches 1: a speed of 0 would hold it at
// 0.1 for good and a negative one would shrink it further.
bool Respawner::GrowthPossible() {
    if (scaleSpeed > 0.0f && std::isfinite(scaleSpeed))
        return true;
    if (!m_ReportedSpeed) {
        m_ReportedSpeed = true;
        fen::Log::Error("Respawner scaleSpeed must be above 0, returning at full size in: " + name());
    }
    return false;
}

void Respawner::Lost(const std::string& bodyName, const fen::Handle<fen::GameObject>& timer) {
    fen::Log::Error("Respawned object was destroyed before it returned: " + bodyName);
    if (fen::GameObject* t = timer.Get())
        t->engine()->Destroy(t);
}

fen::Routine Respawner::StartPawn(Respawner* respawner, fen::GameObject* timerGO, float delay) {
    // Handles: the body can go away at any wait, and the routine must notice.
    const fen::Handle<Respawner> self(respawner);
    const fen::Handle<fen::GameObject> timer(timerGO);
    // Copied up front, because a destroyed body can no longer give its name to the error in Lost.
    const std::string bodyName = respawner ? respawner->name() : std::string();

    if (delay > 0.0f)
        co_await fen::WaitSeconds{delay};
    Respawner* r = self.Get();
    if (!r) {
        Lost(bodyName, timer);
        co_return;
    }
    // Sent while the body is still active, so listeners run before it disappears.
    r->RespawnStarted.Invoke();
    r->gameObject().SetActive(false);

    const float respawnTime = r->DrawAwayTime();
    float elapsed = 0.0f;
    // A draw of 0 or less skips the loop, so the division below cannot meet a zero. With 15 s
    // drawn and 4.2 s gone, seconds is 11 and progress 0.28.
    while (elapsed < respawnTime) {
        r->seconds = fen::Math::RoundToInt(respawnTime - elapsed);
        r->progress = elapsed / respawnTime;
        co_await fen::NextFrame{};
        r = self.Get();
        if (!r) {
            Lost(bodyName, timer);
            co_return;
        }
        elapsed += fen::Time::deltaTime();
    }
    r->seconds = 0;
    r->progress = 1.0f;

    // The object is active and in place before OnRespawn goes out, and RespawnEnded follows the
    // message. Both come before any growth, so their receivers still find the full scale.
    r->gameObject().SetActive(true);
    if (r->spawnMode == ESpawnMode::StartPosition)
        r->transform().SetPositionAndRotation(r->nativePosition, r->nativeRotation);
    Utils::EventHandler::Send(r->gameObject(), "OnRespawn");
    r->RespawnEnded.Invoke();

    if (r->smoothScale && r->GrowthPossible()) {
        const glm::vec3 full = r->transform().localScale();
        float f = 0.1f;
        while (f < 1.0f) {
            f += fen::Time::smoothDeltaTime() * r->scaleSpeed;
            r->transform().localScale(f * full);
            co_await fen::NextFrame{};
            r = self.Get();
            if (!r) {
                Lost(bodyName, timer);
                co_return;
            }
        }
        // The last step can pass 1: increments of 0.35 give 0.45, 0.8 and 1.15. Writing the saved
        // scale back makes the final size exact.
        r->transform().localScale(full);
    }

    fen::GameObject* timerObject = timer.Get();
    if (!timerObject)
        co_return;
    fen::Engine& engine = *timerObject->engine();
    if (!r->spawnSFX) {
        engine.Destroy(timerObject);
        co_return;
    }
    // The timer leaves with the one-shot sound once the clip has played.
    fen::Transform* sound = Utils::KVNAudio::PlayClipAtPoint(engine, r->spawnSFX, r->transform().position(), 0.0f);
    timerObject->transform().SetParent(sound, true);
}

} // namespace Korvane
