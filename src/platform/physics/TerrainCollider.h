#pragma once
// A heightfield collider from terrain data; without data of its own it uses the
// Terrain component on its object.
#include "platform/core/AssetRef.h"
#include "platform/physics/Collider.h"

namespace fen {

class TerrainCollider : public Collider {
public:
    AssetRef<TerrainData> terrainData;

    static void Reflect(TypeBuilder<TerrainCollider>& t);

    TerrainDataPtr data() const;
    void data(TerrainDataPtr value);

    bool Describe(ShapeDesc& outShape, glm::vec3& outCenter, glm::quat& outRotation) override;

private:
    TerrainDataPtr m_Data;
};

} // namespace fen
