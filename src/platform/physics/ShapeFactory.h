#pragma once
// Builds Bullet shapes from shape descriptions, owning whatever the shape points into
// (mesh copies, heightfield samples).
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <string>
#include <vector>

class btCollisionShape;
class btTriangleIndexVertexArray;

namespace fen {

struct BuiltShape {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleIndexVertexArray> meshInterface;
    std::vector<float> vertexData;
    std::vector<int> indexData;
    std::vector<float> heightData;
    // Where the shape's own origin sits in the collider's frame (heightfields centre themselves).
    glm::vec3 offset{0.0f};
    // For sharing a body's mass between its colliders; zero for meshes and terrain.
    float volume = 0.0f;
    bool convex = true;

    BuiltShape();
    ~BuiltShape();
    BuiltShape(BuiltShape&&) noexcept;
    BuiltShape& operator=(BuiltShape&&) noexcept;
};

class ShapeFactory {
public:
    // Scale is the owner's world scale. Returns a shapeless result with the reason in
    // outError when the data gives no geometry (no mesh, no triangles, no heights).
    // Non-positive sizes are clamped here; callers report them.
    static BuiltShape Build(const ShapeDesc& desc, const glm::vec3& scale, std::string& outError);
};

} // namespace fen
