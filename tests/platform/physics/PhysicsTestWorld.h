#pragma once
// Small helpers that place colliders in a bare physics scene for the backend tests.
#include "platform/physics/BulletWorld.h"

#include <memory>
#include <ostream>

namespace fen::test {

inline ColliderId AddBox(BulletWorld& scene, const glm::vec3& center, const glm::vec3& halfExtents, int layer = 0,
                         bool trigger = false, const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    ColliderDesc d;
    d.shape.type = EShapeType::Box;
    d.shape.halfExtents = halfExtents;
    d.position = center;
    d.rotation = rotation;
    d.layer = layer;
    d.isTrigger = trigger;
    return scene.CreateCollider(d);
}

inline ColliderId AddSphere(BulletWorld& scene, const glm::vec3& center, float radius, int layer = 0) {
    ColliderDesc d;
    d.shape.type = EShapeType::Sphere;
    d.shape.radius = radius;
    d.position = center;
    d.layer = layer;
    return scene.CreateCollider(d);
}

inline ColliderId AddShape(BulletWorld& scene, const ShapeDesc& shape, const glm::vec3& position,
                           const glm::quat& rotation = glm::quat(1, 0, 0, 0)) {
    ColliderDesc d;
    d.shape = shape;
    d.position = position;
    d.rotation = rotation;
    return scene.CreateCollider(d);
}

// A dynamic body with one box collider, no gravity unless asked.
inline BodyId AddBoxBody(BulletWorld& scene, const glm::vec3& position, const glm::vec3& halfExtents, float mass,
                         bool gravity = false, ColliderId* outCollider = nullptr) {
    BodyDesc b;
    b.position = position;
    b.mass = mass;
    b.useGravity = gravity;
    BodyId body = scene.CreateBody(b);
    ColliderId c = AddBox(scene, position, halfExtents);
    scene.AttachCollider(c, body, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    if (outCollider)
        *outCollider = c;
    return body;
}

// A live body's velocity (throws for a dead id, which fails the test).
inline glm::vec3 VelocityOf(const BulletWorld& scene, BodyId body) { return scene.ReadBody(body).value().velocity; }

// A closed axis-aligned cube mesh, faces wound outward, in one sub-mesh.
inline MeshPtr CubeMesh(float half) {
    auto m = std::make_shared<Mesh>();
    for (int i = 0; i < 8; ++i)
        m->vertices.push_back(glm::vec3(i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half));
    // Each face (a, b, c, d) is listed counter-clockwise seen from outside in right-handed
    // terms, i.e. its normal (b - a) x (c - a) points out.
    const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
    SubMesh s;
    for (const auto& f : faces)
        for (int k : {f[0], f[1], f[2], f[0], f[2], f[3]})
            s.indices.push_back(static_cast<std::uint32_t>(k));
    m->subMeshes.push_back(s);
    return m;
}

} // namespace fen::test

namespace fen {
// Ids print as their number in failure messages.
template <class Kind> void PrintTo(const PhysicsId<Kind>& id, std::ostream* out) { *out << id.raw(); }
} // namespace fen
