/*
 * Chooses the mesh for a collider and passes it on through Describe. A mesh set by code wins over
 * the named asset, which wins over the mesh filter's asset; setting the mesh or the convex flag by
 * method ends in ShapeChanged, so a registered collider is refreshed.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Reflect.h"
#include "platform/core/Types.h"

namespace fen {

namespace {

// The mesh asset of a mesh filter on the object, read through reflection so physics
// does not depend on the renderer.
MeshPtr MeshOfFilter(const GameObject& object) {
    for (const auto& c : object.components()) {
        const TypeInfo* info = Types::Of(*c);
        // Matched by reflected name, so renaming the type or its field would silently disable this
        // fallback. The first filter found decides, even when its mesh fails to load and null is
        // returned.
        if (!info || info->name != "MeshFilter")
            continue;
        const FieldInfo* field = info->FindField("meshAsset");
        if (!field)
            return nullptr;
        SaveContext ctx;
        const nlohmann::json name = field->write(static_cast<const Component*>(c.get()), ctx);
        return name.is_string() ? Resources::Load<Mesh>(name.get<std::string>()).ValueOr(nullptr) : nullptr;
    }
    return nullptr;
}

} // namespace

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) {
    t.Inherit<Collider>();
    t.Field("sharedMesh", &MeshCollider::meshAsset).Field("convex", &MeshCollider::m_Convex);
}

MeshPtr MeshCollider::sharedMesh() const {
    if (m_Mesh)
        return m_Mesh;
    if (meshAsset.asset)
        return meshAsset.asset;
    return MeshOfFilter(gameObject());
}

// Passing null removes the override, and sharedMesh() falls back to the asset or the filter.
void MeshCollider::sharedMesh(MeshPtr mesh) {
    m_Mesh = std::move(mesh);
    ShapeChanged();
}

void MeshCollider::convex(bool value) {
    m_Convex = value;
    ShapeChanged();
}

int MeshCollider::SubMeshOfTriangle(int triangleIndex) const {
    MeshPtr mesh = sharedMesh();
    return (mesh && !m_Convex) ? mesh->SubMeshOfTriangle(triangleIndex) : -1;
}

bool MeshCollider::Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) {
    outShape.type = m_Convex ? EShapeType::ConvexMesh : EShapeType::TriangleMesh;
    outShape.mesh = sharedMesh();
    outCenter = glm::vec3(0.0f);
    outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // False makes the base class use an empty triangle mesh instead.
    return outShape.mesh != nullptr;
}

} // namespace fen
