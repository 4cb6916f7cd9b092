#pragma once
// A sphere in the object's frame; the largest axis of the object's scale scales it.
#include "platform/physics/Collider.h"

namespace fen {

class SphereCollider : public Collider {
public:
    static void Reflect(TypeBuilder<SphereCollider>& t);

    glm::vec3 center() const { return m_Center; }
    void center(const glm::vec3& value);
    float radius() const { return m_Radius; }
    void radius(float value);

    bool Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) override;

private:
    glm::vec3 m_Center{0.0f};
    float m_Radius = 0.5f;
};

} // namespace fen
