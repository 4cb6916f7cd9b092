#pragma once
// A collider from a mesh: its triangles (one-sided: back faces are never hit), or with
// the convex flag its convex hull (which moving bodies need). Hits on a non-convex mesh
// report the triangle index over all sub-meshes in sub-mesh order.
#include "platform/core/AssetRef.h"
#include "platform/physics/Collider.h"

namespace fen {

class MeshCollider : public Collider {
public:
    // By asset name; without one the object's mesh filter's mesh asset is used.
    AssetRef<Mesh> meshAsset;

    static void Reflect(TypeBuilder<MeshCollider>& t);

    MeshPtr sharedMesh() const;
    void sharedMesh(MeshPtr mesh);
    bool convex() const { return m_Convex; }
    void convex(bool value);
    // Sub-mesh holding a hit's triangle, or -1 (convex colliders report no triangles).
    int SubMeshOfTriangle(int triangleIndex) const;

    bool Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) override;

private:
    MeshPtr m_Mesh;
    bool m_Convex = false;
};

} // namespace fen
