#pragma once
// The engine: owns the scene objects, runs the frame loop, schedules routines and
// delayed calls, and hosts the systems (physics, input, audio, rendering...).
#include "platform/core/EngineSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace fen {

class InstancePools;
class Scenes;
class Scheduler;
class Template;
class Settings;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The one running engine (tests create and drop their own).
    static Engine* Current();

    // --- objects
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Destroys an object (with its children) or one component at the end of the frame,
    // or after a delay in game seconds.
    void Destroy(Object* target, float delay = 0.0f);
    void DontDestroyOnLoad(GameObject* object);
    bool IsDestroyPending(ObjectId id) const;
    // Copies a live object tree: references inside the copy point into the copy,
    // references to outside objects are kept.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);
    GameObject* Instantiate(const Template& source, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

    // A copy of the template from its pool (see InstancePools.h): a kept copy renewed to the
    // template's values, or a new one while the pool warms up.
    GameObject* Take(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                     Transform* parent = nullptr);
    // Gives a pooled copy back to its pool at the end of the frame, or after a delay in game
    // seconds; any other object is destroyed, as Destroy does.
    void Release(GameObject* object, float delay = 0.0f);
    InstancePools& pools() { return *m_Pools; }

    const std::vector<GameObject*>& RootObjects() const { return Roots(); }
    // "/A/B" or "A/B": a path of names from a root object.
    GameObject* Find(std::string_view path) const;
    // Active objects only.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    template <class T> T* FindObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // --- loop
    // One frame fed with this much real time (capped by the maximum frame time).
    void Step(float realDeltaTime);
    void StepFrames(int frames, float realDeltaTime);
    TimeState& time() { return m_Time; }
    const TimeState& time() const { return m_Time; }
    // True for a frame that a system holds (EngineSystem::HoldsSimulation): game time, the
    // physics steps, animators, first activations, scene switches and the components' hooks,
    // routines and delayed calls all wait; only objects that run while held step, on real
    // time. Real time keeps counting, and the first frame after the hold is an ordinary one.
    bool simulationHeld() const { return m_Held; }

    // --- systems
    // A system whose constructor takes an Engine& first is given this engine.
    template <class T, class... Args> T* AddSystem(Args&&... args);
    // By the exact type it was added as (a miss is one map lookup, not a scan).
    template <class T> T* GetSystem() const;

    // The run ends after the current frame (the window closes, a headless run stops).
    void RequestQuit() { m_QuitRequested = true; }
    bool quitRequested() const { return m_QuitRequested; }

    Scenes& scenes() { return *m_Scenes; }
    Scheduler& scheduler() { return *m_Scheduler; }
    // Stored settings (an in-memory store until the app opens the real one).
    Settings& settings() { return *m_Settings; }
    void SetSettings(std::unique_ptr<Settings> settings);

private:
    // Used by the core itself: objects, components and transforms report their changes, the
    // scene builder hands over what it built, and a scene switch clears the old scene.
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class SceneBuilder;
    friend class Scenes;
    friend class InstancePools;
    friend class InstancePool;
    void CreateComponent(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void RootChanged(GameObject& object, bool wasRoot, bool isRoot);
    void AdoptStaged(std::unique_ptr<GameObject> object);
    // Makes a staged object tree part of the running scene: creation and enable hooks run.
    void Activate(GameObject& root);
    // Down the tree without a work list: a pooled copy joins the scene at every shot.
    static void MarkInScene(GameObject& g);
    void DestroyNow(GameObject& object);
    void ReturnPooledBelow(GameObject& object);
    // Looked at first, so that most destructions (nothing pooled below) build no lists.
    static bool AnyPooledBelow(const GameObject& object);
    // Destroys every non-persistent object at once (scene unload).
    void DestroySceneObjects();
    void ResetLevelTime() { m_Time.timeAtLevelLoad = m_Time.time; }
    const std::vector<std::unique_ptr<EngineSystem>>& systems() const { return m_Systems; }

    void RunPhase(EPhase phase);
    void RunPendingStarts();
    bool AnySystemHolds() const;
    void AdvanceGameTime(float real);
    void StepHeld();
    void FlushDestroy();
    void DestroyComponentNow(Component& c);
    void Register(Component& c);
    void Unregister(Component& c);
    void CompactPhases();
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    // The roots in order, with the places of removed ones closed up first.
    const std::vector<GameObject*>& Roots() const;

    TimeState m_Time;
    std::vector<std::unique_ptr<GameObject>> m_Objects;
    // A removed root leaves a null until the next Roots(), so a teardown of many roots is linear.
    mutable std::vector<GameObject*> m_Roots;
    mutable size_t m_RootHoles = 0;
    std::vector<Component*> m_Phases[PhaseCount];
    int m_PhaseHoles[PhaseCount] = {0, 0, 0};
    int m_Iterating = 0;
    std::vector<Handle<Component>> m_PendingStart;
    std::vector<Handle<Component>> m_Starting; // the pending starts being run
    struct PendingDestroy {
        ObjectId target;
        double at;
        bool release = false; // back to its pool when it is a pooled copy
    };
    std::vector<PendingDestroy> m_Destroy;
    std::vector<PendingDestroy> m_Due; // the destructions being run by the flush
    // The tree being destroyed by the outermost DestroyNow, and its work list.
    std::vector<GameObject*> m_DestroyTree, m_DestroyStack;
    int m_DestroyDepth = 0;
    std::vector<std::unique_ptr<EngineSystem>> m_Systems;
    std::unordered_map<std::type_index, EngineSystem*> m_SystemByType;
    std::unique_ptr<Scenes> m_Scenes;
    std::unique_ptr<Scheduler> m_Scheduler;
    std::unique_ptr<InstancePools> m_Pools;
    std::unique_ptr<Settings> m_Settings;
    double m_PhysicsAccumulator = 0.0;
    Engine* m_Previous = nullptr;
    bool m_QuitRequested = false;
    bool m_Held = false;
};

template <class T, class... Args> T* Engine::AddSystem(Args&&... args) {
    std::unique_ptr<T> system;
    if constexpr (std::is_constructible_v<T, Engine&, Args&&...>)
        system = std::make_unique<T>(*this, std::forward<Args>(args)...);
    else
        system = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = system.get();
    m_Systems.push_back(std::move(system));
    m_SystemByType[std::type_index(typeid(T))] = raw;
    return raw;
}

template <class T> T* Engine::GetSystem() const {
    auto it = m_SystemByType.find(std::type_index(typeid(T)));
    return it != m_SystemByType.end() ? static_cast<T*>(it->second) : nullptr;
}

template <class T> T* Engine::FindObjectOfType(bool includeInactive) const {
    for (GameObject* root : Roots())
        if (T* t = root->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (GameObject* root : Roots())
        for (T* t : root->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

} // namespace fen
