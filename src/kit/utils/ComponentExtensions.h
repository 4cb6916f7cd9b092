#pragma once
// Operations on any component: an action run later on a host object of its own (so it
// outlives the component), copies of a component's object, and delayed destruction.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <string>
#include <type_traits>

namespace fen {
class Engine;
class GameObject;
class Transform;
} // namespace fen

namespace Korvane {
class EmptyMono;
}

namespace Korvane::Utils {

class ComponentExtensions {
public:
    // Runs action once, delay seconds of game time from now, on a new host object named
    // "actionTimerOf_<object name>-td<delay>"; the host goes 0.1 s after the action.
    template <class T>
    requires std::is_base_of_v<fen::Component, T>
    static T* RunAction(T* obj, std::function<void()> action, float delay) {
        RunActionFor(obj, std::move(action), delay);
        return obj;
    }

    // Waits delay seconds of game time (halted while paused), then calls action once.
    static fen::Routine RunTimer(std::function<void()> action, float delay);

    // A new object of that name carrying one EmptyMono, placed in the engine's level cache.
    static EmptyMono* SpawnEmptyMonoObject(fen::Engine& engine, const std::string& name);

    // A copy of the component's whole object at point's world pose, not parented; the
    // copy's component of the same type (null when the copy could not be made).
    template <class T>
    requires std::is_base_of_v<fen::Component, T>
    static T* SpawnCopy(T* obj, const fen::Transform& point) {
        return SpawnCopy(obj, PositionOf(point), RotationOf(point));
    }
    template <class T>
    requires std::is_base_of_v<fen::Component, T>
    static T* SpawnCopy(T* obj, const glm::vec3& position, const glm::quat& rotation) {
        if (!obj)
            return nullptr;
        fen::GameObject* copy = CopyObject(obj->gameObject(), position, rotation);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }

    // Destroys the component's whole object after delay seconds of game time; returns obj.
    template <class T>
    requires std::is_base_of_v<fen::Component, T>
    static T* DestroySceneObject(T* obj, float delay) {
        if (obj)
            DestroyObject(obj->gameObject(), delay);
        return obj;
    }

    // The host name for an object name and a delay, e.g. "actionTimerOf_Duck-td1".
    static std::string HostName(const std::string& objectName, float delay);
    // Shortest text that reads back as the same float, with a decimal point: 1 -> "1", 0.5 -> "0.5".
    static std::string FloatText(float value);

private:
    static void RunActionFor(const fen::Component* obj, std::function<void()> action, float delay);
    static fen::GameObject* CopyObject(const fen::GameObject& original, const glm::vec3& position,
                                       const glm::quat& rotation);
    static void DestroyObject(fen::GameObject& obj, float delay);
    static glm::vec3 PositionOf(const fen::Transform& t);
    static glm::quat RotationOf(const fen::Transform& t);
};

} // namespace Korvane::Utils

#include "platform/core/GameObject.h"
