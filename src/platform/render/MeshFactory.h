#pragma once
// Procedural meshes in the engine's conventions: +Y up, +Z forward, front faces
// wound clockwise as seen from outside, one sub-mesh each, unit-ish sizes.
#include "platform/assets/Mesh.h"

namespace fen {

namespace MeshFactory {
// 1 x 1 x 1 box centred at the origin.
MeshPtr Cube();
// Diameter 1.
MeshPtr Sphere(int segments = 24, int rings = 16);
// Height 2, diameter 1, along Y.
MeshPtr Capsule(int segments = 24, int ringsPerCap = 8);
// Height 2, diameter 1, along Y.
MeshPtr Cylinder(int segments = 24);
// Height 1 along +Y from its base at y = 0, base diameter 1.
MeshPtr Cone(int segments = 24);
// 10 x 10 in XZ, facing +Y.
MeshPtr Plane(int subdivisions = 10);
// 1 x 1 in XY facing -Z (toward a camera looking along +Z). Its four vertices carry
// the texture corners (0, 0), (0, 1), (1, 0), (1, 1) in that order, which the decal
// atlas code relies on.
MeshPtr Quad();
// By built-in name ("Cube", "Sphere", "Capsule", "Cylinder", "Cone", "Plane", "Quad"), or null.
MeshPtr ByName(const std::string& name);

// Flips any triangle whose winding disagrees with its vertex normals.
void FixWinding(Mesh& mesh);
// Smooth vertex normals from the triangles (for meshes that have none).
void ComputeNormals(Mesh& mesh);
} // namespace MeshFactory

} // namespace fen
