/*
 * Builds the built-in shapes by appending vertices through Add and joining them with triangles in
 * sub-mesh 0. Each generator begins with NewMesh, because the face, grid and cap helpers index
 * that sub-mesh without checking that it exists. Apart from Quad, the generators end with
 * FixWinding, so the helpers may emit triangles either way round as long as the normals are right.
 * Round shapes repeat their first column of vertices at the seam, which lets u run from 0 to 1
 * without jumping back.
 */
#include "platform/render/MeshFactory.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace fen::MeshFactory {

namespace {

// The three arrays grow together, so one index addresses a vertex's position, normal and UV.
std::uint32_t Add(Mesh& m, glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
}

// A face seen from its front: corner, right and up edges. Vertices bottom-left,
// top-left, bottom-right, top-right.
void AddFace(Mesh& m, glm::vec3 corner, glm::vec3 right, glm::vec3 up) {
    // The order of the operands decides the side: for right (1, 0, 0) and up (0, 1, 0) this gives
    // (0, 0, -1), toward a viewer on the -Z side.
    glm::vec3 n = glm::normalize(glm::cross(up, right));
    std::uint32_t a = Add(m, corner, n, {0, 0});
    std::uint32_t b = Add(m, corner + up, n, {0, 1});
    std::uint32_t c = Add(m, corner + right, n, {1, 0});
    std::uint32_t d = Add(m, corner + right + up, n, {1, 1});
    auto& idx = m.subMeshes[0].indices;
    idx.insert(idx.end(), {a, b, d, a, d, c});
}

// Rows x columns of vertices already added from 'first'; connects them into quads.
void Grid(Mesh& m, std::uint32_t first, int rows, int cols) {
    auto& idx = m.subMeshes[0].indices;
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < cols; ++c) {
            // With first 0 and 3 columns, the cell at row 0, column 1 has a = 1, b = 2 and, one
            // row on, d = 4, e = 5.
            std::uint32_t a = first + static_cast<std::uint32_t>(r * cols + c);
            std::uint32_t b = a + 1;
            std::uint32_t d = a + static_cast<std::uint32_t>(cols);
            std::uint32_t e = d + 1;
            idx.insert(idx.end(), {a, b, e, a, e, d});
        }
}

MeshPtr NewMesh(const char* name) {
    auto m = std::make_shared<Mesh>();
    m->name = name;
    m->subMeshes.resize(1);
    return m;
}

// A fan cap at height y facing up (+1) or down (-1).
void Cap(Mesh& m, int segments, float y, float radius, float facing) {
    glm::vec3 n(0, facing, 0);
    // A cap gets its own rim vertices instead of reusing those of the side, because its normals
    // point along Y and the edge must stay sharp.
    std::uint32_t centre = Add(m, {0, y, 0}, n, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(m.vertices.size());
    for (int s = 0; s <= segments; ++s) {
        float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        float x = std::sin(a), z = std::cos(a);
        Add(m, {x * radius, y, z * radius}, n, {0.5f + x * 0.5f, 0.5f + z * 0.5f});
    }
    auto& idx = m.subMeshes[0].indices;
    // This order faces up. A cap facing down comes out reversed and relies on the caller's
    // FixWinding.
    for (int s = 0; s < segments; ++s)
        idx.insert(idx.end(),
                   {centre, first + static_cast<std::uint32_t>(s), first + static_cast<std::uint32_t>(s + 1)});
}

} // namespace

// A triangle is flipped when its cross product points against the sum of its corner normals. The
// normals must therefore be set first; a mesh whose normal count differs from its vertex count is
// left as it is. Indices are not range-checked here. Zero-area triangles give a dot product of 0
// and stay unchanged.
void FixWinding(Mesh& mesh) {
    if (mesh.normals.size() != mesh.vertices.size())
        return;
    for (SubMesh& sm : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sm.indices.size(); i += 3) {
            glm::vec3 a = mesh.vertices[sm.indices[i]], b = mesh.vertices[sm.indices[i + 1]],
                      c = mesh.vertices[sm.indices[i + 2]];
            glm::vec3 face = glm::cross(b - a, c - a);
            glm::vec3 hint =
                mesh.normals[sm.indices[i]] + mesh.normals[sm.indices[i + 1]] + mesh.normals[sm.indices[i + 2]];
            if (glm::dot(face, hint) < 0.0f)
                std::swap(sm.indices[i + 1], sm.indices[i + 2]);
        }
}

// The winding is taken as given, so reversed triangles yield inward normals, and running
// FixWinding afterwards would not reveal it. Only triangles sharing an index are smoothed
// together; vertices duplicated at a seam keep separate normals.
void ComputeNormals(Mesh& mesh) {
    mesh.normals.assign(mesh.vertices.size(), glm::vec3(0.0f));
    for (const SubMesh& sm : mesh.subMeshes)
        for (size_t i = 0; i + 2 < sm.indices.size(); i += 3) {
            std::uint32_t ia = sm.indices[i], ib = sm.indices[i + 1], ic = sm.indices[i + 2];
            if (ia >= mesh.vertices.size() || ib >= mesh.vertices.size() || ic >= mesh.vertices.size())
                continue;
            // Left unnormalised: its length is twice the triangle's area, so larger faces weigh
            // more in the sum.
            glm::vec3 face = glm::cross(mesh.vertices[ib] - mesh.vertices[ia], mesh.vertices[ic] - mesh.vertices[ia]);
            mesh.normals[ia] += face;
            mesh.normals[ib] += face;
            mesh.normals[ic] += face;
        }
    // A vertex that no triangle uses, or whose faces cancel out, has no direction to normalise and
    // gets +Y in place of NaN.
    for (glm::vec3& n : mesh.normals)
        n = glm::length(n) > 1e-12f ? glm::normalize(n) : glm::vec3(0, 1, 0);
}

MeshPtr Cube() {
    auto m = NewMesh("Cube");
    // Each face adds four vertices of its own, 24 in all, so that every corner can carry three
    // different flat normals.
    const float h = 0.5f;
    AddFace(*m, {-h, -h, -h}, {1, 0, 0}, {0, 1, 0}); // back (-Z)
    AddFace(*m, {h, -h, h}, {-1, 0, 0}, {0, 1, 0});  // front (+Z)
    AddFace(*m, {h, -h, -h}, {0, 0, 1}, {0, 1, 0});  // right (+X)
    AddFace(*m, {-h, -h, h}, {0, 0, -1}, {0, 1, 0}); // left (-X)
    AddFace(*m, {-h, h, -h}, {1, 0, 0}, {0, 0, 1});  // top (+Y)
    AddFace(*m, {-h, -h, h}, {1, 0, 0}, {0, 0, -1}); // bottom (-Y)
    FixWinding(*m);
    return m;
}

MeshPtr Sphere(int segments, int rings) {
    auto m = NewMesh("Sphere");
    for (int r = 0; r <= rings; ++r) {
        // Theta goes from 0 at the top pole to pi at the bottom. Each pole is a full row of
        // coincident vertices, so a cell touching it has one zero-area triangle.
        float theta = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
            Add(*m, n * 0.5f, n,
                {static_cast<float>(s) / static_cast<float>(segments),
                 1.0f - static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // Both loops include their end value, hence the + 1: the defaults give 17 rows of 25 vertices.
    Grid(*m, 0, rings + 1, segments + 1);
    FixWinding(*m);
    return m;
}

MeshPtr Capsule(int segments, int ringsPerCap) {
    auto m = NewMesh("Capsule");
    const float radius = 0.5f, half = 0.5f;
    int rows = 0;
    for (int cap = 0; cap < 2; ++cap)
        for (int r = 0; r <= ringsPerCap; ++r, ++rows) {
            // The first cap covers 0 to 90 degrees and the second 90 to 180: with 8 rings, r = 4
            // gives 45 and then 135. The equator is thus emitted twice, at y = 0.5 and y = -0.5,
            // and the grid strip between those two rows forms the straight side.
            float theta = glm::half_pi<float>() *
                          (static_cast<float>(r) / static_cast<float>(ringsPerCap) + static_cast<float>(cap));
            float yOff = cap == 0 ? half : -half;
            for (int s = 0; s <= segments; ++s) {
                float phi = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
                glm::vec3 n(std::sin(theta) * std::sin(phi), std::cos(theta), std::sin(theta) * std::cos(phi));
                glm::vec3 p = n * radius + glm::vec3(0, yOff, 0);
                // V follows height, not angle, so the texture is not squeezed on the side: y from
                // -1 to 1 maps to 0 to 1.
                Add(*m, p, n, {static_cast<float>(s) / static_cast<float>(segments), (p.y + 1.0f) * 0.5f});
            }
        }
    Grid(*m, 0, rows, segments + 1);
    FixWinding(*m);
    return m;
}

MeshPtr Cylinder(int segments) {
    auto m = NewMesh("Cylinder");
    const float radius = 0.5f, half = 1.0f;
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec3 n(std::sin(a), 0, std::cos(a));
            Add(*m, n * radius + glm::vec3(0, r == 0 ? half : -half, 0), n,
                {static_cast<float>(s) / static_cast<float>(segments), r == 0 ? 1.0f : 0.0f});
        }
    Grid(*m, 0, 2, segments + 1);
    Cap(*m, segments, half, radius, 1.0f);
    Cap(*m, segments, -half, radius, -1.0f);
    FixWinding(*m);
    return m;
}

MeshPtr Cone(int segments) {
    auto m = NewMesh("Cone");
    const float radius = 0.5f, height = 1.0f;
    // The Y part of the side normal before normalising. With 0.5 / 1, the normal (1, 0.5) is
    // perpendicular to the side's direction (-0.5, 1).
    float slope = radius / height;
    for (int r = 0; r < 2; ++r)
        for (int s = 0; s <= segments; ++s) {
            // The apex is repeated per segment and turned half a step, so its normal faces the
            // middle of the triangle below it: with 24 segments, the first apex vertex is at 7.5
            // degrees, between base vertices at 0 and 15.
            float a =
                glm::two_pi<float>() * (static_cast<float>(s) + (r == 0 ? 0.5f : 0.0f)) / static_cast<float>(segments);
            glm::vec3 n = glm::normalize(glm::vec3(std::sin(a), slope, std::cos(a)));
            glm::vec3 p = r == 0 ? glm::vec3(0, height, 0) : glm::vec3(std::sin(a) * radius, 0, std::cos(a) * radius);
            Add(*m, p, n, {static_cast<float>(s) / static_cast<float>(segments), r == 0 ? 1.0f : 0.0f});
        }
    Grid(*m, 0, 2, segments + 1);
    Cap(*m, segments, 0.0f, radius, -1.0f);
    FixWinding(*m);
    return m;
}

MeshPtr Plane(int subdivisions) {
    auto m = NewMesh("Plane");
    // At least one cell, which also keeps the divisions below from dividing by zero.
    int n = subdivisions < 1 ? 1 : subdivisions;
    for (int z = 0; z <= n; ++z)
        for (int x = 0; x <= n; ++x) {
            float u = static_cast<float>(x) / static_cast<float>(n), v = static_cast<float>(z) / static_cast<float>(n);
            Add(*m, {(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, {0, 1, 0}, {u, v});
        }
    Grid(*m, 0, n + 1, n + 1);
    // Needed here: with rows running along +Z, Grid winds these triangles to face down.
    FixWinding(*m);
    return m;
}

MeshPtr Quad() {
    auto m = NewMesh("Quad");
    glm::vec3 n(0, 0, -1);
    Add(*m, {-0.5f, -0.5f, 0}, n, {0, 0});
    Add(*m, {-0.5f, 0.5f, 0}, n, {0, 1});
    Add(*m, {0.5f, -0.5f, 0}, n, {1, 0});
    Add(*m, {0.5f, 0.5f, 0}, n, {1, 1});
    // Already wound to agree with the -Z normal, so no FixWinding follows.
    m->subMeshes[0].indices = {0, 1, 3, 0, 3, 2};
    return m;
}

// Matching is exact and case-sensitive. Each call builds a new mesh with the default detail, so
// callers wanting to share one must keep it.
MeshPtr ByName(const std::string& name) {
    if (name == "Cube")
        return Cube();
    if (name == "Sphere")
        return Sphere();
    if (name == "Capsule")
        return Capsule();
    if (name == "Cylinder")
        return Cylinder();
    if (name == "Cone")
        return Cone();
    if (name == "Plane")
        return Plane();
    if (name == "Quad")
        return Quad();
    return nullptr;
}

} // namespace fen::MeshFactory
