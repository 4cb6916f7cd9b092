/*
 * Holds a centre and a full size for a box and turns them into a shape description on request.
 * Both setters store the raw value first and then report the change.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/core/Reflect.h"

namespace fen {

void BoxCollider::Reflect(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("center", &BoxCollider::m_Center).Field("size", &BoxCollider::m_Size);
}

void BoxCollider::center(const glm::vec3& value) {
    m_Center = value;
    ShapeChanged();
}

void BoxCollider::size(const glm::vec3& value) {
    m_Size = value;
    ShapeChanged();
}

bool BoxCollider::Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) {
    outShape.type = EShapeType::Box;
    // A size of (2, 4, 6) becomes half extents (1, 2, 3).
    outShape.halfExtents = Positive(m_Size, "size") * 0.5f;
    outCenter = m_Center;
    outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return true;
}

} // namespace fen
