/*
 * Runs delayed actions on temporary host objects and does the engine work behind the header's
 * templates for copying and destroying objects. RunActionFor names and spawns a host, schedules
 * its destruction and starts the timer routine on it. Objects without an engine are left alone: no
 * action, copy or destruction follows.
 */
#include "kit/utils/ComponentExtensions.h"

#include "kit/utils/EmptyMono.h"
#include "kit/utils/LevelCache.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

#include <charconv>

namespace Korvane::Utils {

std::string ComponentExtensions::FloatText(float value) {
    char buffer[64];
    // The shortest form of a float fits easily in 64 characters, so the error code is not checked.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ComponentExtensions::HostName(const std::string& objectName, float delay) {
    return "actionTimerOf_" + objectName + "-td" + FloatText(delay);
}

// Both parameters are taken by value, so the routine's frame owns them after the caller has
// returned.
fen::Routine ComponentExtensions::RunTimer(std::function<void()> action, float delay) {
    co_await fen::WaitSeconds{delay};
    if (action)
        action();
}

EmptyMono* ComponentExtensions::SpawnEmptyMonoObject(fen::Engine& engine, const std::string& name) {
    fen::GameObject* go = engine.CreateObject(name);
    auto* host = go->AddComponent<EmptyMono>();
    LevelCache::MoveToCache(go);
    return host;
}

void ComponentExtensions::RunActionFor(const fen::Component* obj, std::function<void()> action, float delay) {
    // The host lives in the component's engine; a staged component has none and runs nothing.
    fen::Engine* engine = obj ? obj->gameObject().engine() : nullptr;
    if (!action || !engine)
        return;
    EmptyMono* host = SpawnEmptyMonoObject(*engine, HostName(obj->name(), delay));
    // The extra 0.1 s keeps the host alive until its timer has fired: with a delay of 2 the action
    // is due at 2 s and the host goes at 2.1 s.
    DestroySceneObject(host, delay + 0.1f);
    host->StartRoutine(RunTimer(std::move(action), delay));
}

fen::GameObject* ComponentExtensions::CopyObject(const fen::GameObject& original, const glm::vec3& position,
                                                 const glm::quat& rotation) {
    fen::Engine* engine = original.engine();
    return engine ? engine->Instantiate(original, position, rotation) : nullptr;
}

void ComponentExtensions::DestroyObject(fen::GameObject& obj, float delay) {
    if (fen::Engine* engine = obj.engine())
        engine->Destroy(&obj, delay);
}

glm::vec3 ComponentExtensions::PositionOf(const fen::Transform& t) { return t.position(); }
glm::quat ComponentExtensions::RotationOf(const fen::Transform& t) { return t.rotation(); }

} // namespace Korvane::Utils
