#pragma once
// An axis-aligned box in the object's frame.
#include "platform/physics/Collider.h"

namespace fen {

class BoxCollider : public Collider {
public:
    static void Reflect(TypeBuilder<BoxCollider>& t);

    glm::vec3 center() const { return m_Center; }
    void center(const glm::vec3& value);
    // Full size; read back as set even when not positive.
    glm::vec3 size() const { return m_Size; }
    void size(const glm::vec3& value);

    bool Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) override;

private:
    glm::vec3 m_Center{0.0f};
    glm::vec3 m_Size{1.0f};
};

} // namespace fen
