#pragma once
// CPU side of terrain drawing: the heightfield as a grid mesh in terrain-local
// metres, and the first four layers' alpha-map weights as an RGBA blend texture.
#include "platform/assets/Mesh.h"
#include "platform/assets/TerrainData.h"
#include "platform/render/Texture.h"

namespace fen {

namespace TerrainMeshBuilder {
// At most maxSide x maxSide vertices; larger heightmaps are sampled.
Mesh Build(const TerrainData& data, int maxSide = 257);
// Pixel (x, row) holds the weights of alpha-map cell (x, z); rows run from the far (+z) edge
// so that texture coordinate v = z / length after the usual upload flip.
TexturePtr BuildBlendTexture(const TerrainData& data);
} // namespace TerrainMeshBuilder

} // namespace fen
