#pragma once
// A capsule in the object's frame along one of its axes (Y by default); the height
// includes both caps, and a height below 2 x radius makes a sphere.
#include "platform/physics/Collider.h"

namespace fen {

class CapsuleCollider : public Collider {
public:
    static void Reflect(TypeBuilder<CapsuleCollider>& t);

    glm::vec3 center() const { return m_Center; }
    void center(const glm::vec3& value);
    float radius() const { return m_Radius; }
    void radius(float value);
    float height() const { return m_Height; }
    void height(float value);
    // 0 = X, 1 = Y, 2 = Z.
    int direction() const { return m_Direction; }
    void direction(int value);

    bool Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) override;

private:
    glm::vec3 m_Center{0.0f};
    float m_Radius = 0.5f;
    float m_Height = 2.0f;
    int m_Direction = 1;
};

} // namespace fen
