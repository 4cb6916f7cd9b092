#include "hunt/MoveOnPointScript.h"

#include "hunt/MainController.h"
#include "hunt/editFollowPath.h"
#include "hunt/gameplayUiManager.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/InstancePools.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/render/ParticleSystem.h"
#include "platform/storage/Settings.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Null when no controller is alive or it has no path to give; the duck then stays where it is.
editFollowPath* MoveOnPointScript::DrawPath() {
    MainController* controller = MainController::instance.Get();
    return controller ? controller->GetARandomPath() : nullptr;
}

void MoveOnPointScript::OnStart() {
    myAnimator = GetComponent<fen::Animator>();
    pathToFollow = DrawPath();
    flyingAnimationHash = fen::Animator::StringToHash("isflying");
    swimingAnimationHash = fen::Animator::StringToHash("isSwiming");
    landingAnimationHash = fen::Animator::StringToHash("isWalking");
    // A hit puff ready for every duck, taken at the hit instead of built then.
    if (const fen::Template* puff = particals.get()) {
        fen::InstancePools& pools = engine().pools();
        const fen::InstancePools::Counts have = pools.CountsOf(*puff);
        pools.Reserve(*puff, have.kept + have.out + 1);
    }
    m_EffectSystems.reserve(4);
    // Each hit leaves its effect under the duck until the duck goes. A duck falls within a
    // few hits, but every pellet of a volley may land in the step it dies in: room for the
    // most pellets a gun fires at once (the double barrel's two shots of 10) over its own
    // children.
    constexpr std::size_t kHitEffectRoom = 20;
    transform().ReserveChildren(static_cast<std::size_t>(transform().childCount()) + kHitEffectRoom);
}

void MoveOnPointScript::OnFrame() {
    editFollowPath* path = pathToFollow.Get();
    if (!path || path->path_objs.empty())
        return;
    // The index is a reflected field and may arrive out of range, so it is brought back to the
    // first waypoint before indexing.
    if (currentWayPointID < 0 || static_cast<size_t>(currentWayPointID) >= path->path_objs.size())
        currentWayPointID = 0;
    fen::Transform* waypoint = path->path_objs[static_cast<size_t>(currentWayPointID)].Get();
    if (!waypoint)
        return;

    const float dt = fen::Time::deltaTime();
    fen::Transform& t = transform();
    const glm::vec3 p = t.position();
    const glm::vec3 w = waypoint->position();
    // The reach test uses the distance from before this frame's move.
    const float d = fen::Vec::Distance(w, p);
    // The step is capped at the waypoint, so a fast duck or a long frame cannot overshoot it.
    const glm::vec3 moved = fen::Vec::MoveTowards(p, w, speed * dt);
    const glm::quat target = fen::Rot::LookRotation(w - moved);
    // The blend closes a share of the remaining turn: with rotationSpeed 5 and a 0.02 s frame that
    // is 0.1, so the turn slows as it nears the target.
    t.SetPositionAndRotation(moved, fen::Rot::Slerp(t.rotation(), target, dt * rotationSpeed));

    // With reachDistance 1, a duck 1.2 away that moves 0.5 ends up 0.7 away, yet the index only
    // advances on the next frame.
    if (d <= reachDistance)
        ++currentWayPointID;
    // On a path of four waypoints, index 3 becomes 4 here and wraps to 0. The new path replaces
    // the local pointer too, so the animation flags below already come from it.
    if (static_cast<size_t>(currentWayPointID) >= path->path_objs.size()) {
        currentWayPointID = 0;
        path = DrawPath();
        pathToFollow = path;
        if (!path)
            return;
    }
    if (fen::Animator* animator = myAnimator.Get()) {
        animator->SetBool(flyingAnimationHash, path->isFlyingPath);
        animator->SetBool(swimingAnimationHash, path->isSwimingPath);
        animator->SetBool(landingAnimationHash, path->isLandingDown);
    }
}

void MoveOnPointScript::OnDuckGotHit() {
    fen::Transform& t = transform();
    if (particals.get())
        if (fen::GameObject* effect = engine().Take(*particals.get(), t.position(), t.rotation()))
            RemoveWhenOver(*effect);
    if (fen::AudioSource* source = GetComponent<fen::AudioSource>())
        source->PlayOneShot(duckDeat);
}

void MoveOnPointScript::RemoveWhenOver(fen::GameObject& effect) {
    // One copy per hit: without an end it would stay for the whole level. It lasts as long
    // as its particles and the hit sound; a looping effect has no end and is left alone.
    float lifetime = duckDeat.get() ? duckDeat.get()->length() : 0.0f;
    effect.GetComponentsInChildren(m_EffectSystems, true);
    for (const fen::ParticleSystem* particles : m_EffectSystems)
        lifetime = std::max(lifetime, particles->playLength());
    if (std::isfinite(lifetime))
        engine().Release(&effect, lifetime);
}

void MoveOnPointScript::OnDuckDeath() {
    if (gameplayUiManager* hud = gameplayUiManager::instance.Get()) {
        // The winning kill stores its unlock before its coins; both commit together, so a
        // crash between them cannot keep the unlock without the coins.
        fen::Settings::Transaction progress(engine().settings());
        // KillCount goes first because reaching the target asks for the win from inside the
        // setter.
        hud->KillCount(hud->KillCount() + 1);
        // Saturates instead of overflowing: within 100 of the integer maximum, the total becomes
        // exactly that maximum.
        hud->CoinCount(hud->CoinCount() < std::numeric_limits<int>::max() - 100 ? hud->CoinCount() + 100
                                                                                : std::numeric_limits<int>::max());
    }
    // Runs even without a HUD, so the duck still disappears when there is nothing to count it.
    gameObject().SetActive(false);
}

void MoveOnPointScript::Reflect(fen::TypeBuilder<MoveOnPointScript>& t) {
    t.Field("pathToFollow", &MoveOnPointScript::pathToFollow);
    t.Field("currentWayPointID", &MoveOnPointScript::currentWayPointID);
    t.Field("speed", &MoveOnPointScript::speed);
    t.Field("reachDistance", &MoveOnPointScript::reachDistance);
    t.Field("rotationSpeed", &MoveOnPointScript::rotationSpeed);
    t.Field("particals", &MoveOnPointScript::particals);
    t.Field("duckDeat", &MoveOnPointScript::duckDeat);
    t.Field("myAnimator", &MoveOnPointScript::myAnimator);
    t.Method("OnDuckGotHit", &MoveOnPointScript::OnDuckGotHit);
    t.Method("OnDuckDeath", &MoveOnPointScript::OnDuckDeath);
}
