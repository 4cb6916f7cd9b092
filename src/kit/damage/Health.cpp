#include "kit/damage/Health.h"

#include "kit/damage/Respawner.h"
#include "kit/utils/ComponentExtensions.h"
#include "kit/utils/EventHandler.h"
#include "kit/utils/KVNEventCodec.h"
#include "kit/utils/LevelCache.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Math.h"
#include "platform/math/Random.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>
#include <memory>

namespace Korvane {

void Health::Reflect(fen::TypeBuilder<Health>& t) {
    t.Inherit<DamageHandler>();
    t.Field("immortal", &Health::immortal)
        .Field("maxHealth", &Health::maxHealth)
        .Field("currentHealth", &Health::currentHealth)
        .Field("regeneration", &Health::regeneration)
        .Field("regAmount", &Health::regAmount)
        .Field("regDelay", &Health::regDelay)
        .Field("regInterval", &Health::regInterval)
        .Field("spawnObjectsDelay", &Health::spawnObjectsDelay)
        .Field("destroyBodyDelay", &Health::destroyBodyDelay)
        .Field("deathObjects", &Health::deathObjects)
        .Field("dropOnlyOnePickup", &Health::dropOnlyOnePickup)
        .Field("deathDrops", &Health::deathDrops)
        .Field("OnDamage", &Health::OnDamage)
        .Field("OnDead", &Health::OnDead)
        .Field("nativeHealth", &Health::nativeHealth);
    t.Method("OnRespawn", &Health::OnRespawn)
        .Method("IncrementHealth", &Health::IncrementHealth)
        .Method("DecrementHealth", &Health::DecrementHealth)
        .Method(RegenerationRoutine, &Health::StartRegeneration);
}

int Health::HealthInPercent() const {
    // Without a positive maximum there is no share to show: 0, not a negative percent.
    if (maxHealth <= 0)
        return 0;
    return fen::Math::RoundToInt(static_cast<float>(currentHealth) / static_cast<float>(maxHealth) * 100.0f);
}

void Health::TakeDamage(const DamageInfo& damage) {
    DamageHandler::TakeDamage(damage);
    DecrementHealth(CalcDamage(damage.value));
    // Raised on every hit, also when nothing came off.
    OnDamage.Invoke();
}

void Health::OnStart() {
    nativeHealth = currentHealth;
    if (isAlive() && regeneration && currentHealth < maxHealth)
        RestartRegeneration();
}

void Health::OnRespawn() { currentHealth = nativeHealth; }

bool Health::IncrementHealth(int amount) {
    if (amount < 1 || currentHealth >= maxHealth)
        return false;
    // In 64 bits: a huge amount (a pickup of INT_MAX) must cap at the maximum, not wrap below 0.
    currentHealth = static_cast<int>(std::min<long long>(maxHealth, static_cast<long long>(currentHealth) + amount));
    return true;
}

bool Health::DecrementHealth(int points) {
    if (immortal)
        return false;
    if (points < 1 || !isAlive())
        return false;
    currentHealth = std::max(0, currentHealth - points);
    if (!isAlive())
        OnDie();
    else if (regeneration)
        RestartRegeneration(); // every hit re-arms the full delay
    return true;
}

void Health::RestartRegeneration() {
    StopRoutine(RegenerationRoutine);
    StartRoutine(StartRegeneration(), RegenerationRoutine);
}

fen::Routine Health::StartRegeneration() {
    if (regDelay > 0.0f)
        co_await fen::WaitSeconds{regDelay};
    float elapsed = 0.0f;
    bool adding = true;
    for (;;) {
        if (elapsed > regInterval) {
            elapsed = 0.0f;
            adding = IncrementHealth(regAmount);
        }
        co_await fen::NextFrame{};
        elapsed += fen::Time::deltaTime();
        if (!adding)
            co_return;
    }
}

glm::vec3 Health::BodySize() const {
    const fen::MeshRenderer* renderer = gameObject().GetComponentInChildren<fen::MeshRenderer>(false);
    return renderer ? renderer->bounds().size() : glm::vec3(1.0f);
}

void Health::OnDie() {
    if (regeneration)
        StopRoutine(RegenerationRoutine);
    // Null only on a staged object, which spawns nothing.
    fen::Engine* engine = gameObject().engine();
    DeathRecord record;
    record.body = this;
    record.position = transform().position();
    OnDead.Invoke();
    if (engine && spawnObjectsDelay > 0.0f) {
        // The body may be destroyed before a delayed step runs: keep what it would read.
        record.size = BodySize();
        record.damage = lastDamage();
        record.deathObjects = deathObjects;
        record.deathDrops = deathDrops;
        record.dropOnlyOnePickup = dropOnlyOnePickup;
        // The host runs in this engine, so the engine outlives the delayed step.
        Utils::ComponentExtensions::RunAction(
            this, [host = engine, record] { SpawnStep(*host, record); }, spawnObjectsDelay);
    } else if (engine) {
        SpawnStep(*engine, record);
    }
    if (!isPlayer())
        Respawner::StartRespawn(&gameObject(), destroyBodyDelay);
}

namespace {
// What a death spawns, held while it spawns. A few entries sit on the stack, since a kill
// leaves one or two things and happens many times a level.
class SpawnList {
public:
    explicit SpawnList(const std::vector<fen::TemplateRef>& refs) {
        for (const fen::TemplateRef& r : refs) {
            if (m_Count < kOnStack)
                m_Few[m_Count] = r.asset;
            else
                m_Many.push_back(r.asset);
            ++m_Count;
        }
    }
    std::size_t size() const { return m_Count; }
    const fen::Template* operator[](std::size_t i) const {
        return i < kOnStack ? m_Few[i].get() : m_Many[i - kOnStack].get();
    }

private:
    static constexpr std::size_t kOnStack = 4;
    std::array<std::shared_ptr<fen::Template>, kOnStack> m_Few;
    std::vector<std::shared_ptr<fen::Template>> m_Many;
    std::size_t m_Count = 0;
};
} // namespace

void Health::SpawnStep(fen::Engine& engine, const DeathRecord& record) {
    // While the body is there it decides (a later hit on it sets the owner); once it is
    // gone, what was taken at the death stands in.
    const Health* body = record.body.Get();
    const glm::vec3 size = body ? body->BodySize() : record.size;
    const DamageInfo damage = body ? body->lastDamage() : record.damage;
    const auto& objects = body ? body->deathObjects : record.deathObjects;
    const auto& drops = body ? body->deathDrops : record.deathDrops;
    const bool onlyOne = body ? body->dropOnlyOnePickup : record.dropOnlyOnePickup;
    // Copies: a spawned object's messages could change the body's lists.
    const SpawnList objectList(objects);
    const SpawnList dropList(drops);

    glm::vec3 position = record.position;
    position.y += size.y * 0.25f * 0.5f;

    const fen::Value owner(fen::ObjectRef{damage.owner.id()});
    for (std::size_t i = 0; i < objectList.size(); ++i) {
        const fen::Template* entry = objectList[i];
        if (!entry)
            continue;
        fen::GameObject* copy = engine.Take(*entry, position, fen::Random::Rotation());
        if (!copy)
            continue;
        Utils::LevelCache::MoveToCache(copy);
        Utils::EventHandler::Send(*copy, "SetOwner", owner);
        Utils::EventHandler::Send(*copy, "OnSpawn");
    }
    for (std::size_t i = 0; i < dropList.size(); ++i) {
        const fen::Template* entry = dropList[i];
        if (!entry)
            continue;
        const float dx = fen::Random::Range(-size.x / 4.0f, size.x / 4.0f);
        const float dy = fen::Random::Range(-size.y / 4.0f, size.y / 4.0f);
        const float dz = fen::Random::Range(-size.z / 4.0f, size.z / 4.0f);
        const glm::quat rotation = fen::Random::Rotation();
        fen::GameObject* copy = engine.Instantiate(*entry, position + glm::vec3(dx, dy, dz), rotation);
        if (!copy)
            continue;
        Utils::LevelCache::MoveToCache(copy);
        Utils::EventHandler::Send(*copy, "OnSpawn");
        if (onlyOne)
            break;
    }
}

} // namespace Korvane
