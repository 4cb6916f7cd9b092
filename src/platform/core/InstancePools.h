#pragma once
// Copies of templates kept for reuse, so a shot, a splash or a falling shell costs no heap
// allocation once the pools are warm. A copy given back is deactivated and kept out of the
// scene; taking it again renews it: every object and component gets a new generation (old
// handles to it read empty), the template's values come back (transform, active flags,
// component fields, renderer, particle and audio state), its routines and delayed calls are
// gone, and it runs the creation, enable and first-activation hooks a fresh copy runs.
//
// Give a copy back with Engine::Release (at the end of the frame, like Destroy). Destroying a
// pooled copy is still a destruction: the pool forgets it and makes a new one when it runs
// short. A pooled copy under an object being destroyed goes back to its pool instead of dying
// with it. The pools belong to the running scene: a scene switch destroys every copy.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <memory>
#include <vector>

namespace fen {

class Engine;
class GameObject;
class Template;
class Transform;
class InstancePool;

class InstancePools {
public:
    explicit InstancePools(Engine& engine);
    ~InstancePools();
    InstancePools(const InstancePools&) = delete;
    InstancePools& operator=(const InstancePools&) = delete;

    // A copy of the template at the pose, active (unless the template is not), under the
    // parent when one is given. A kept copy when there is one, else a new copy. Null when
    // the template does not build (the error is logged once per template).
    GameObject* Take(const Template& source, const glm::vec3& position, const glm::quat& rotation,
                     Transform* parent = nullptr);
    // Makes copies until the template's pool holds at least count (kept and out together).
    void Reserve(const Template& source, std::size_t count);
    // Whether the object is the root of a copy that a pool made.
    bool IsPooled(const GameObject& object) const;

    struct Counts {
        std::size_t kept = 0; // inactive, ready to be taken
        std::size_t out = 0;  // taken and not given back
        std::size_t made = 0; // copies built since the pool was made (growth included)
    };
    Counts CountsOf(const Template& source) const;
    // Copies built in every pool: a figure that stays still once the pools are warm.
    std::size_t copiesMade() const;
    // Destroys every copy, kept or out, and forgets the pools (scene unload, engine teardown).
    void Clear();

private:
    friend class Engine;
    // The end-of-frame flush hands a due release here; a copy that is not pooled is destroyed.
    void Return(GameObject& copy);
    // Destruction of an object: a pooled copy is forgotten by its pool.
    void Forget(GameObject& copy);
    InstancePool* PoolOf(const Template& source, bool create);
    bool empty() const { return m_Pools.empty(); }

    Engine& m_Engine;
    std::vector<std::unique_ptr<InstancePool>> m_Pools;
};

} // namespace fen
