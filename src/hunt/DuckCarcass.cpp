/*
 * Starts a carcass falling with a random tumble and books its release after lifetime. OnStart and
 * the reflected OnSpawn share one path, and m_Spawned lets it run once until OnRenew clears the
 * flag.
 */
#include "hunt/DuckCarcass.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/math/Random.h"
#include "platform/physics/Rigidbody.h"

#include <glm/trigonometric.hpp>

void DuckCarcass::OnStart() { OnSpawn(); }

void DuckCarcass::OnRenew(const fen::Component&) { m_Spawned = false; }

void DuckCarcass::OnSpawn() {
    if (m_Spawned)
        return;
    m_Spawned = true;
    // Booked before the body check, so a carcass without a Rigidbody still goes away.
    engine().Release(&gameObject(), lifetime);
    fen::Rigidbody* body = GetComponent<fen::Rigidbody>();
    if (!body) {
        fen::Log::Error("Rigidbody is not setup in: " + name());
        return;
    }
    // Degrees to radians: a tumble of 180 gives each axis between -3.14 and 3.14.
    const float spin = glm::radians(tumble);
    body->angularVelocity(
        {fen::Random::Range(-spin, spin), fen::Random::Range(-spin, spin), fen::Random::Range(-spin, spin)});
    body->velocity({0.0f, -dropSpeed, 0.0f});
}

void DuckCarcass::Reflect(fen::TypeBuilder<DuckCarcass>& t) {
    t.Field("lifetime", &DuckCarcass::lifetime);
    t.Field("tumble", &DuckCarcass::tumble);
    t.Field("dropSpeed", &DuckCarcass::dropSpeed);
    t.Method("OnSpawn", &DuckCarcass::OnSpawn);
}
