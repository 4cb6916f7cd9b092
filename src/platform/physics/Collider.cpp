/*
 * Ties a collider component to the physics world: enabling it registers it with PhysicsSystem, and
 * disabling or destroying it unregisters it. A null m_Physics means there is no registration, so
 * edits then just stay in the fields until a backend is created from them. Describe supplies the
 * shape before scaling, and both creation and refresh pass it through the same scaling step before
 * handing it to BulletWorld. Later calls reach the world's collider through m_Id.
 */
#include "platform/physics/Collider.h"

#include "platform/base/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>
#include <sstream>

namespace fen {

Collider::~Collider() {
    if (m_Physics)
        m_Physics->Unregister(*this, false);
}

void Collider::Reflect(TypeBuilder<Collider>& t) { t.Field("isTrigger", &Collider::m_IsTrigger); }

void Collider::isTrigger(bool value) {
    if (m_IsTrigger == value)
        return;
    m_IsTrigger = value;
    if (m_Physics)
        m_Physics->Refresh(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return m_Body; }

Bounds Collider::bounds() const {
    Bounds b;
    if (!m_Physics) {
        b.center = transform().position();
        return b;
    }
    glm::vec3 lo, hi;
    // Transform changes are synced before the box is read, since the bounds come from the physics
    // world and not from the Transform.
    m_Physics->SyncTransforms();
    m_Physics->bullet().ColliderBounds(m_Id, lo, hi);
    b.SetMinMax(lo, hi);
    return b;
}

void Collider::OnEnable() { PhysicsSystem::Get(engine()).Register(*this); }

void Collider::OnDisable() {
    if (m_Physics)
        m_Physics->Unregister(*this);
}

namespace {
// Centres scale with the object; a collider without data stays in the world untouchable.
void ToWorldScale(const Transform& t, bool described, ShapeDesc& shape, glm::vec3& center, glm::vec3& scale) {
    scale = t.lossyScale();
    // Per axis and before any rotation: a centre of (0, 1, 0) under a scale of (2, 3, 2) becomes
    // (0, 3, 0).
    center *= scale;
    if (!described) {
        // Starting from a fresh description drops anything Describe wrote before it returned
        // false.
        shape = ShapeDesc{};
        shape.type = EShapeType::TriangleMesh;
    }
}
} // namespace

ColliderId Collider::CreateBackend(BulletWorld& world) {
    ColliderDesc d;
    const bool described = Describe(d.shape, d.localPosition, d.localRotation);
    // m_Reported is shared with both Positive overloads, so a collider logs one warning in its
    // life, whichever problem comes first.
    if (!described && !m_Reported) {
        m_Reported = true;
        Log::Warning("Collider on \"" + gameObject().name() + "\": no mesh or terrain data; it collides with nothing");
    }
    const Transform& t = transform();
    ToWorldScale(t, described, d.shape, d.localPosition, d.scale);
    d.position = t.position();
    d.rotation = t.rotation();
    d.layer = gameObject().layer();
    d.isTrigger = m_IsTrigger;
    d.name = gameObject().name();
    // The world keeps a plain pointer to this component, which is why the destructor has to
    // unregister.
    d.user = this;
    return world.CreateCollider(d);
}

void Collider::DestroyBackend(BulletWorld& world) { world.DestroyCollider(m_Id); }

void Collider::PlaceBackend(BulletWorld& world, const glm::vec3& position, const glm::quat& rotation) {
    world.SetColliderPose(m_Id, position, rotation);
}

// Describes the shape anew and overwrites shape, scale, local pose, trigger flag and layer
// together. The world pose is not part of it; that goes through PlaceBackend.
void Collider::RefreshBackend(BulletWorld& world) {
    ShapeDesc shape;
    glm::vec3 center(0.0f), scale(1.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    const bool described = Describe(shape, center, rotation);
    ToWorldScale(transform(), described, shape, center, scale);
    // The edit reaches all of it through one reference, so that the callable fits in the
    // function's own storage (a pooled shell is refreshed at every shot).
    struct Edit {
        const ShapeDesc& shape;
        glm::vec3 center, scale;
        glm::quat rotation;
        bool isTrigger;
        int layer;
    };
    // Holds a reference to the local shape and is itself captured by reference, so the callable
    // must not be kept beyond this call.
    const Edit edit{shape, center, scale, rotation, m_IsTrigger, gameObject().layer()};
    world.ModifyCollider(m_Id, [&edit](ColliderSettings& s) {
        s.shape = edit.shape;
        s.scale = edit.scale;
        s.localPosition = edit.center;
        s.localRotation = edit.rotation;
        s.isTrigger = edit.isTrigger;
        s.layer = edit.layer;
    });
}

void Collider::ShapeChanged() {
    if (m_Physics)
        m_Physics->Refresh(*this);
}

float Collider::Positive(float value, const char* what) {
    // The finite test also turns away infinity, which would pass the comparison with zero.
    if (std::isfinite(value) && value > 0.0f)
        return value;
    if (!m_Reported) {
        m_Reported = true;
        std::ostringstream text;
        text << "Collider on \"" << gameObject().name() << "\": " << what << " " << value << " is not positive; using "
             << kMinPhysicsSize;
        Log::Warning(text.str());
    }
    return kMinPhysicsSize;
}

glm::vec3 Collider::Positive(const glm::vec3& value, const char* what) {
    if (std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z) && value.x > 0.0f &&
        value.y > 0.0f && value.z > 0.0f)
        return value;
    // Only the bad axes are replaced: (2, -1, NaN) becomes (2, kMinPhysicsSize, kMinPhysicsSize),
    // while the warning prints the values as given.
    glm::vec3 out = value;
    bool report = !m_Reported;
    m_Reported = true;
    for (int i = 0; i < 3; ++i)
        if (!(std::isfinite(out[i]) && out[i] > 0.0f))
            out[i] = kMinPhysicsSize;
    if (report) {
        std::ostringstream text;
        text << "Collider on \"" << gameObject().name() << "\": " << what << " (" << value.x << ", " << value.y << ", "
             << value.z << ") is not positive; using " << kMinPhysicsSize << " for the bad axes";
        Log::Warning(text.str());
    }
    return out;
}

} // namespace fen
