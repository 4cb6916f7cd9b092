#pragma once
// Draws a terrain's heightfield from the object's position (terrains are not turned),
// its texture layers blended by the alpha maps. The data is the same object the
// terrain collider uses; call Refresh() after editing heights or weights.
#include "platform/assets/TerrainData.h"
#include "platform/core/Component.h"
#include "platform/core/AssetRef.h"
#include "platform/render/RenderFrame.h"

namespace fen {

template <class T> class TypeBuilder;

class TerrainRenderer : public Behaviour {
public:
    // By asset name, when a terrain-data loader is registered; code may set data() instead.
    AssetRef<TerrainData> terrainData;

    static void Reflect(TypeBuilder<TerrainRenderer>& t);

    TerrainDataPtr data() const { return m_Data ? m_Data : terrainData.asset; }
    void data(TerrainDataPtr value);
    void Refresh() { ++m_Version; }
    TerrainDraw Draw();

    void OnEnable() override;
    void OnDisable() override;
    ~TerrainRenderer() override;

private:
    TerrainDataPtr m_Data;
    std::vector<TexturePtr> m_LayerTextures;
    const TerrainData* m_TexturesFor = nullptr;
    std::uint32_t m_Version = 1;
};

} // namespace fen
