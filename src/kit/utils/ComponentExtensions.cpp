#include "kit/utils/ComponentExtensions.h"

#include "kit/utils/EmptyMono.h"
#include "kit/utils/LevelCache.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

#include <charconv>

namespace Korvane::Utils {

std::string ComponentExtensions::FloatText(float value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string ComponentExtensions::HostName(const std::string& objectName, float delay) {
    return "actionTimerOf_" + objectName + "-td" + FloatText(delay);
}

fen::Routine ComponentExtensions::RunTimer(std::function<void()> action, float delay) {
    co_await fen::WaitSeconds{delay};
    if (action)
        action();
}

EmptyMono* ComponentExtensions::SpawnEmptyMonoObject(const std::string& name) {
    fen::Engine* engine = fen::Engine::Current();
    if (!engine)
        return nullptr;
    fen::GameObject* go = engine->CreateObject(name);
    auto* host = go->AddComponent<EmptyMono>();
    LevelCache::MoveToCache(go);
    return host;
}

void ComponentExtensions::RunActionFor(const fen::Component* obj, std::function<void()> action, float delay) {
    if (!action)
        return;
    EmptyMono* host = SpawnEmptyMonoObject(HostName(obj ? obj->name() : std::string(), delay));
    if (!host)
        return;
    DestroySceneObject(host, delay + 0.1f);
    host->StartRoutine(RunTimer(std::move(action), delay));
}

fen::GameObject* ComponentExtensions::CopyObject(const fen::GameObject& original, const glm::vec3& position,
                                                 const glm::quat& rotation) {
    fen::Engine* engine = fen::Engine::Current();
    return engine ? engine->Instantiate(original, position, rotation) : nullptr;
}

void ComponentExtensions::DestroyObject(fen::GameObject& obj, float delay) {
    if (fen::Engine* engine = fen::Engine::Current())
        engine->Destroy(&obj, delay);
}

glm::vec3 ComponentExtensions::PositionOf(const fen::Transform& t) { return t.position(); }
glm::quat ComponentExtensions::RotationOf(const fen::Transform& t) { return t.rotation(); }

} // namespace Korvane::Utils
