/*
 * Turns a shape description and a world scale into a Bullet shape, together with the arrays it
 * reads and a volume for mass sharing. Build picks the case by type: box, sphere and capsule are
 * made in place, while meshes and terrain go to helpers. Bullet keeps raw pointers into the
 * triangle and height arrays, so these travel in the result and must live as long as the shape.
 * Unusable numbers are replaced, but missing geometry leaves the shape null and sets the error
 * text.
 */
#include "platform/physics/ShapeFactory.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace fen {

// These members are defined here because the header only forward-declares the Bullet types, and
// unique_ptr needs them complete to delete them.
BuiltShape::BuiltShape() = default;
BuiltShape::~BuiltShape() = default;
// Moving a vector hands over its heap buffer, so the pointers Bullet holds into the arrays stay
// valid.
BuiltShape::BuiltShape(BuiltShape&&) noexcept = default;
BuiltShape& BuiltShape::operator=(BuiltShape&&) noexcept = default;

namespace {

constexpr float kPi = 3.14159265358979f;
// Hulls keep a thin rounding margin so hits land within a millimetre of the hull.
constexpr float kHullMargin = 0.001f;

// NaN, infinity and tiny positive values are replaced as well: 0.0005 becomes 0.001.
float Positive(float v) { return (std::isfinite(v) && v > kMinPhysicsSize) ? v : kMinPhysicsSize; }

// Mirroring is lost: a scale of (-2, 0, 1) gives (2, 0.001, 1).
glm::vec3 AbsScale(const glm::vec3& s) {
    glm::vec3 a = glm::abs(s);
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(a[i]) || a[i] < kMinPhysicsSize)
            a[i] = kMinPhysicsSize;
    return a;
}

bool FiniteVec(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void BuildTriangleMesh(const Mesh& mesh, const glm::vec3& scale, BuiltShape& out, std::string& err) {
    const int vertexCount = static_cast<int>(mesh.vertices.size());
    for (const SubMesh& sub : mesh.subMeshes) {
        // Whole triangles only; a trailing partial triangle of a sub-mesh is dropped, as the
        // mesh's own triangle count does.
        size_t whole = sub.indices.size() / 3 * 3;
        for (size_t i = 0; i < whole; ++i) {
            std::uint32_t idx = sub.indices[i];
            // Out-of-range indices collapse onto vertex 0: the triangle keeps its number.
            out.indexData.push_back(static_cast<int>(idx) < vertexCount && idx < 0x7FFFFFFFu ? static_cast<int>(idx)
                                                                                             : 0);
        }
    }
    // With no vertices even the fallback index 0 would point at nothing, so the mesh is refused.
    if (vertexCount == 0 || out.indexData.empty()) {
        err = "mesh has no triangles";
        out.indexData.clear();
        return;
    }
    out.vertexData.reserve(mesh.vertices.size() * 3);
    for (const glm::vec3& v : mesh.vertices) {
        // A non-finite vertex moves to the origin instead of being dropped, which keeps the later
        // indices right.
        glm::vec3 p = FiniteVec(v) ? v : glm::vec3(0.0f);
        out.vertexData.push_back(p.x);
        out.vertexData.push_back(p.y);
        out.vertexData.push_back(p.z);
    }
    // Both arrays must be complete by now: a later push_back could reallocate them and leave these
    // pointers dangling.
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(out.indexData.size() / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(out.indexData.data());
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(int));
    part.m_numVertices = vertexCount;
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(out.vertexData.data());
    part.m_vertexStride = 3 * static_cast<int>(sizeof(float));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    out.meshInterface = std::make_unique<btTriangleIndexVertexArray>();
    out.meshInterface->addIndexedMesh(part, PHY_INTEGER);
    // The flags ask for quantized bounds and for the search tree to be built at once.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(out.meshInterface.get(), true, true);
    // Vertices were stored unscaled, so the scale goes on the shape. Any scale other than one
    // makes Bullet build the tree again.
    glm::vec3 s = AbsScale(scale);
    if (s != glm::vec3(1.0f))
        shape->setLocalScaling(btVector3(s.x, s.y, s.z));
    out.shape = std::move(shape);
    out.convex = false;
}

// Scale is multiplied into the points here, so the hull needs no local scaling.
void BuildHull(const Mesh& mesh, const glm::vec3& scale, BuiltShape& out, std::string& err) {
    if (mesh.vertices.empty()) {
        err = "mesh has no vertices";
        return;
    }
    auto hull = std::make_unique<btConvexHullShape>();
    glm::vec3 s = AbsScale(scale);
    glm::vec3 lo(0.0f), hi(0.0f);
    bool first = true;
    for (const glm::vec3& v : mesh.vertices) {
        glm::vec3 p = FiniteVec(v) ? v * s : glm::vec3(0.0f);
        // False puts off the bounds update, which then runs once after the loop instead of for
        // each point.
        hull->addPoint(btVector3(p.x, p.y, p.z), false);
        // The first point sets both bounds; otherwise the zero start values would stretch the box
        // to the origin.
        lo = first ? p : glm::min(lo, p);
        hi = first ? p : glm::max(hi, p);
        first = false;
    }
    hull->recalcLocalAabb();
    hull->setMargin(kHullMargin);
    glm::vec3 ext = hi - lo;
    // The bounding box stands in for the hull's true volume: extents 2, 1 and 3 give 6. A flat
    // hull has a zero extent, and the floor keeps its volume positive.
    out.volume = std::max(ext.x * ext.y * ext.z, 1e-9f);
    out.shape = std::move(hull);
}

void BuildTerrain(const TerrainData& data, const glm::vec3& scale, BuiltShape& out, std::string& err) {
    const int res = data.heightmapResolution;
    if (res < 2) {
        err = "terrain has fewer than 2 x 2 height samples";
        return;
    }
    glm::vec3 s = AbsScale(scale);
    // Heights are multiplied by size.y below, so a sample of 0.5 with size.y 20 stands 10 high.
    glm::vec3 size(Positive(data.size.x) * s.x, Positive(data.size.y) * s.y, Positive(data.size.z) * s.z);
    const size_t count = static_cast<size_t>(res) * static_cast<size_t>(res);
    out.heightData.resize(count, 0.0f);
    float lo = 0.0f, hi = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        // Missing or non-finite samples count as height 0, so a short height array still fills the
        // grid.
        float h = i < data.heights.size() && std::isfinite(data.heights[i]) ? data.heights[i] : 0.0f;
        out.heightData[i] = h * size.y;
        lo = i == 0 ? out.heightData[i] : std::min(lo, out.heightData[i]);
        hi = i == 0 ? out.heightData[i] : std::max(hi, out.heightData[i]);
    }
    // Flat ground would give bounds of no thickness, so the top is raised slightly.
    if (hi - lo < 1e-4f)
        hi = lo + 1e-4f;
    auto shape =
        std::make_unique<btHeightfieldTerrainShape>(res, res, out.heightData.data(), 1.0f, lo, hi, 1, PHY_FLOAT, false);
    // There is one cell fewer than samples per side: 3 samples over a width of 100 give 2 cells of
    // 50. Y stays at 1 because the heights are already scaled.
    const float cells = static_cast<float>(res - 1);
    shape->setLocalScaling(btVector3(size.x / cells, 1.0f, size.z / cells));
    // Bullet centres the field on its bounds; the terrain's origin is its minimum corner.
    out.offset = glm::vec3(size.x * 0.5f, (lo + hi) * 0.5f, size.z * 0.5f);
    out.shape = std::move(shape);
    out.convex = false;
}

} // namespace

BuiltShape ShapeFactory::Build(const ShapeDesc& desc, const glm::vec3& scale, std::string& outError) {
    BuiltShape out;
    outError.clear();
    const glm::vec3 s = AbsScale(scale);
    switch (desc.type) {
    case EShapeType::Box: {
        glm::vec3 h(Positive(desc.halfExtents.x) * s.x, Positive(desc.halfExtents.y) * s.y,
                    Positive(desc.halfExtents.z) * s.z);
        auto box = std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z));
        // The margin rounds the corners; keep it below the smallest half extent.
        box->setMargin(std::min(0.04f, 0.5f * std::min(h.x, std::min(h.y, h.z))));
        out.volume = 8.0f * h.x * h.y * h.z;
        out.shape = std::move(box);
        break;
    }
    case EShapeType::Sphere: {
        // A sphere cannot be stretched, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
        // gives 1.5.
        float r = Positive(desc.radius) * std::max(s.x, std::max(s.y, s.z));
        out.shape = std::make_unique<btSphereShape>(r);
        out.volume = 4.0f / 3.0f * kPi * r * r * r;
        break;
    }
    case EShapeType::Capsule: {
        float r = Positive(desc.radius) * std::max(s.x, s.z);
        float h = Positive(desc.height) * s.y;
        // Bullet wants the length between the cap centres. Radius 0.5 and height 2 at scale (1, 2,
        // 1) give 4 - 1 = 3; a height below the diameter gives 0, a sphere.
        float cylinder = std::max(0.0f, h - 2.0f * r);
        out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        // The two caps together make one full sphere, added to the cylinder.
        out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
        break;
    }
    case EShapeType::ConvexMesh:
        // The helpers get the raw scale because each applies AbsScale itself.
        if (!desc.mesh)
            outError = "no mesh";
        else
            BuildHull(*desc.mesh, scale, out, outError);
        break;
    case EShapeType::TriangleMesh:
        if (!desc.mesh)
            outError = "no mesh";
        else
            BuildTriangleMesh(*desc.mesh, scale, out, outError);
        break;
    case EShapeType::Terrain:
        if (!desc.terrain)
            outError = "no terrain data";
        else
            BuildTerrain(*desc.terrain, scale, out, outError);
        break;
    }
    return out;
}

} // namespace fen
