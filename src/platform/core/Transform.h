#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
#include "platform/core/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace fen {

class Transform final : public Component {
public:
    Transform() = default;

    glm::vec3 localPosition() const { return m_LocalPosition; }
    void localPosition(const glm::vec3& v);
    glm::quat localRotation() const { return m_LocalRotation; }
    void localRotation(const glm::quat& q);
    glm::vec3 localScale() const { return m_LocalScale; }
    void localScale(const glm::vec3& v);
    glm::vec3 localEulerAngles() const;
    void localEulerAngles(const glm::vec3& degrees);

    // A root's world pose is its local one: objects moved every frame read it without a matrix.
    glm::vec3 position() const { return m_Parent ? glm::vec3(localToWorldMatrix()[3]) : m_LocalPosition; }
    void position(const glm::vec3& v);
    glm::quat rotation() const {
        return m_Parent ? glm::normalize(m_Parent->rotation() * m_LocalRotation) : m_LocalRotation;
    }
    void rotation(const glm::quat& q);
    glm::vec3 eulerAngles() const;
    void eulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;
    void SetPositionAndRotation(const glm::vec3& p, const glm::quat& q);
    // Both local values with one change mark (objects moved every frame).
    void SetLocalPositionAndRotation(const glm::vec3& p, const glm::quat& q);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;
    // Turns the object so its forward axis points along the direction (world up).
    void forward(const glm::vec3& direction);

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Rotation only.
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
    // Rotation and scale, no translation.
    glm::vec3 TransformVector(const glm::vec3& v) const;
    glm::vec3 InverseTransformVector(const glm::vec3& v) const;

    // Post-multiplies the local rotation by Euler(x, y, z): a turn about the object's own axes.
    void Rotate(const glm::vec3& eulerDegrees);
    void Rotate(const glm::vec3& axis, float degrees);
    void Translate(const glm::vec3& worldOffset);
    void LookAt(const glm::vec3& worldPoint, const glm::vec3& worldUp = {0.0f, 1.0f, 0.0f});

    Transform* parent() const { return m_Parent; }
    // Moving under an inactive parent deactivates the object in the hierarchy.
    void SetParent(Transform* parent, bool keepWorldPose = true);
    Transform& root();
    int childCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return m_Children; }
    // Room for count children, so objects parented here later (a hit's effects) do not
    // grow the list.
    void ReserveChildren(std::size_t count) { m_Children.reserve(count); }
    // Direct child by name, or a path "A/B/C" of direct children.
    Transform* Find(std::string_view nameOrPath) const;
    bool IsChildOf(const Transform& other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // Bumped whenever this transform's world pose changes (also through a parent), so
    // systems can sync objects moved by code. Reading it brings the world pose up to
    // date: marking stops at a subtree that is still marked, which is only right while
    // nobody has read a version from it since it was marked.
    std::uint64_t worldVersion() const {
        if (m_Dirty)
            localToWorldMatrix();
        return m_WorldVersion;
    }
    // The newest version handed out to any transform: unchanged means nothing moved.
    static std::uint64_t LatestVersion();
    // Systems that follow a transform (colliders, bodies) watch it while they do, once per
    // follower. A new version for a watched transform is also the newest watched version, so
    // they can tell that nothing they follow moved without looking at each (a thousand pellets
    // moving between two ray queries do not make the physics look at every collider again).
    void Watch() { ++m_Watchers; }
    void Unwatch() {
        if (m_Watchers > 0)
            --m_Watchers;
    }
    static std::uint64_t LatestWatchedVersion();

private:
    friend class GameObject;
    friend class Engine;
    friend class SceneBuilder;
    void MarkDirty();
    void Detach();

    glm::vec3 m_LocalPosition{0.0f};
    glm::quat m_LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_LocalScale{1.0f};
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
    mutable glm::mat4 m_World{1.0f};
    mutable bool m_Dirty = true;
    // In the padding before the version: a moving object's transform stays the size it was.
    std::uint32_t m_Watchers = 0;
    std::uint64_t m_WorldVersion = 1;
};

} // namespace fen
