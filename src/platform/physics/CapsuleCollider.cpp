/*
 * Stores a capsule's dimensions and turns them into a shape description on request. Each setter
 * stores its value and then calls ShapeChanged, while Describe reads the fields as they are at
 * that moment.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/core/Reflect.h"

#include <glm/gtc/quaternion.hpp>

namespace fen {

void CapsuleCollider::Reflect(TypeBuilder<CapsuleCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &CapsuleCollider::m_Center)
        .Field("radius", &CapsuleCollider::m_Radius)
        .Field("height", &CapsuleCollider::m_Height)
        .Field("direction", &CapsuleCollider::m_Direction);
}

void CapsuleCollider::center(const glm::vec3& value) {
    m_Center = value;
    ShapeChanged();
}

void CapsuleCollider::radius(float value) {
    m_Radius = value;
    ShapeChanged();
}

void CapsuleCollider::height(float value) {
    m_Height = value;
    ShapeChanged();
}

void CapsuleCollider::direction(int value) {
    m_Direction = value;
    ShapeChanged();
}

bool CapsuleCollider::Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) {
    outShape.type = EShapeType::Capsule;
    // Positive is applied to the description alone, so the getters still return the values as set.
    outShape.radius = Positive(m_Radius, "radius");
    outShape.height = Positive(m_Height, "height");
    // A quarter turn about Z lays the Y axis along X, and one about X lays it along Z. Any
    // direction other than 0 or 2 stays on Y.
    outCenter = m_Center;
    // The capsule shape runs along Y; turn it onto the chosen axis.
    if (m_Direction == 0)
        outRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 0.0f, 1.0f));
    else if (m_Direction == 2)
        outRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    else
        outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

} // namespace fen
