/*
 * Describes one terrain to the render system, which it joins while enabled. The description holds
 * raw pointers to the data and to the texture list cached here, so it must not outlive either.
 */
#include "platform/render/TerrainRenderer.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSystem.h"

namespace fen {

void TerrainRenderer::Reflect(TypeBuilder<TerrainRenderer>& t) {
    t.Field("terrainData", &TerrainRenderer::terrainData);
}

void TerrainRenderer::data(TerrainDataPtr value) {
    m_Data = std::move(value);
    Refresh();
}

TerrainDraw TerrainRenderer::Draw() {
    TerrainDraw d;
    TerrainDataPtr td = data();
    d.data = td.get();
    d.position = transform().position();
    d.layer = gameObject().layer();
    d.version = m_Version;
    // Textures are looked up once per data object, not on each call, and Refresh alone does not
    // repeat it. An empty name adds null, so indices still match the layers.
    if (td && m_TexturesFor != td.get()) {
        m_LayerTextures.clear();
        for (const TerrainLayer& l : td->layers)
            m_LayerTextures.push_back(l.texture.empty() ? nullptr : RenderAssets::Shared().GetTexture(l.texture));
        m_TexturesFor = td.get();
    }
    d.layerTextures = &m_LayerTextures;
    return d;
}

void TerrainRenderer::OnEnable() { RenderSystem::Join(*this); }
void TerrainRenderer::OnDisable() { RenderSystem::Leave(*this); }
TerrainRenderer::~TerrainRenderer() { RenderSystem::Leave(*this); }

} // namespace fen
