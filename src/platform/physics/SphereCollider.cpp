/*
 * Builds a sphere shape from a stored centre and radius; both setters keep the value as given and
 * then call ShapeChanged, and the radius goes through Positive only when Describe fills the shape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/core/Reflect.h"

namespace fen {

void SphereCollider::Reflect(TypeBuilder<SphereCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &SphereCollider::m_Center).Field("radius", &SphereCollider::m_Radius);
}

void SphereCollider::center(const glm::vec3& value) {
    m_Center = value;
    ShapeChanged();
}

void SphereCollider::radius(float value) {
    m_Radius = value;
    ShapeChanged();
}

bool SphereCollider::Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) {
    outShape.type = EShapeType::Sphere;
    outShape.radius = Positive(m_Radius, "radius");
    outCenter = m_Center;
    // glm::quat takes w first, so this is the identity rotation.
    outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

} // namespace fen
