/*
 * Gives the collider base a heightfield, taking its data from the first source that has some: the
 * value set in code, the referenced asset, then the Terrain component.
 */
#include "platform/physics/TerrainCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Terrain.h"

namespace fen {

void TerrainCollider::Reflect(TypeBuilder<TerrainCollider>& t) {
    t.Inherit<Collider>();
    t.Field("terrainData", &TerrainCollider::terrainData);
}

TerrainDataPtr TerrainCollider::data() const {
    if (m_Data)
        return m_Data;
    if (terrainData.asset)
        return terrainData.asset;
    // Looked up on each call and not stored, so the answer follows the component's current data.
    const Terrain* terrain = gameObject().GetComponent<Terrain>();
    return terrain ? terrain->data() : nullptr;
}

void TerrainCollider::data(TerrainDataPtr value) {
    m_Data = std::move(value);
    ShapeChanged();
}

bool TerrainCollider::Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) {
    outShape.type = EShapeType::Terrain;
    outShape.terrain = data();
    outCenter = glm::vec3(0.0f);
    outRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (outShape.terrain)
        Positive(outShape.terrain->size, "terrain size");
    // With no data the centre and rotation are still filled in, but false says there is no shape.
    return outShape.terrain != nullptr;
}

} // namespace fen
