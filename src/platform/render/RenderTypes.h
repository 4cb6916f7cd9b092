#pragma once
namespace fen {
// Registers the render components by name (Camera, MeshFilter, MeshRenderer, Light,
// ParticleSystem, Decal, WaterSurface, TerrainRenderer, RenderSettings) and the
// loaders of meshes, textures and materials.
void RegisterRenderTypes();
} // namespace fen
