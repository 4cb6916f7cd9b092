#pragma once
// Base of the collider components. A collider is in the physics world while it is
// enabled on an active object; with a Rigidbody on its object or a parent it moves
// with that body, otherwise it is static (code may still move it).
#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace fen {

template <class T> class TypeBuilder;
class BulletWorld;
class PhysicsSystem;
class Transform;
class Rigidbody;

class Collider : public Behaviour {
public:
    ~Collider() override;
    static void Reflect(TypeBuilder<Collider>& t);

    bool isTrigger() const { return m_IsTrigger; }
    void isTrigger(bool value);
    // The body it moves with, or null.
    Rigidbody* attachedRigidbody() const;
    // World-space box around the shape; zero-sized at the object while not in the world.
    Bounds bounds() const;
    ColliderId physicsId() const { return m_Id; }

    void OnEnable() override;
    void OnDisable() override;

    // The shape in the object's frame before its scale: kind, dimensions, centre and
    // turn. False when there is nothing to collide with (no mesh, say).
    virtual bool Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) = 0;

protected:
    // Call after editing a size, centre or mesh.
    void ShapeChanged();
    // A non-positive size is reported once per collider with the object's name and
    // replaced by a small positive one.
    float Positive(float value, const char* what);
    glm::vec3 Positive(const glm::vec3& value, const char* what);

    // How the collider enters and follows the world; the character controller brings
    // its own capsule instead.
    virtual ColliderId CreateBackend(BulletWorld& world);
    virtual void DestroyBackend(BulletWorld& world);
    virtual void PlaceBackend(BulletWorld& world, const glm::vec3& position, const glm::quat& rotation);
    virtual void RefreshBackend(BulletWorld& world);
    PhysicsSystem* physics() const { return m_Physics; }

    bool m_IsTrigger = false;

private:
    friend class PhysicsSystem;
    ColliderId m_Id;
    PhysicsSystem* m_Physics = nullptr;
    Rigidbody* m_Body = nullptr;
    std::uint64_t m_SyncedVersion = 0;
    glm::vec3 m_SyncedScale{1.0f};
    int m_SyncedLayer = 0;
    const Transform* m_SyncedParent = nullptr;
    int m_Slot = -1;
    bool m_Reported = false;
};

} // namespace fen
