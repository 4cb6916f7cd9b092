/*
 * Turns OBJ text into a Mesh in one pass over the lines. Attribute lines fill separate position,
 * normal and texture coordinate lists; face lines then look into those lists, merge equal corners
 * into shared vertices and add triangles to the current sub-mesh. An attribute must therefore come
 * before the face that names it. The first bad line ends the parse with an error and no mesh.
 * LoadFile only reads the file and hands its text to Parse.
 */
#include "platform/render/ObjLoader.h"

#include "platform/base/Parse.h"
#include "platform/render/MeshFactory.h"

#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

namespace fen {

namespace {

// Also drops a trailing carriage return, so files with Windows line ends parse the same. The
// result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Runs of blanks count as one separator, so no token is ever empty.
std::vector<std::string_view> Split(std::string_view s) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t')
            ++j;
        if (j > i)
            out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Resolves a 1-based (or negative, from the end) OBJ index. Widened first: the most negative
// int has no positive counterpart.
bool Resolve(int raw, size_t count, int& out) {
    // With 8 entries, 1 gives 0, 8 gives 7 and -1 gives 7; 0, 9 and -9 are refused and leave out
    // untouched.
    const long long wide = raw;
    const long long n = static_cast<long long>(count);
    if (wide > 0 && wide <= n) {
        out = static_cast<int>(wide - 1);
        return true;
    }
    if (wide < 0 && -wide <= n) {
        out = static_cast<int>(n + wide);
        return true;
    }
    return false;
}

} // namespace

ObjResult ObjLoader::Parse(std::string_view text, const std::string& name) {
    ObjResult result;
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    // Maps each position, texture and normal index triple to its vertex, so corners that agree in
    // all three share one.
    std::map<std::tuple<int, int, int>, std::uint32_t> unique;
    int current = -1;
    // Drops the half-built mesh, which is what makes ok() false; callers return its result at
    // once.
    auto fail = [&](int line, const std::string& what) {
        result.mesh.reset();
        result.error = name + ":" + std::to_string(line) + ": " + what;
        return result;
    };
    // Adds the sub-mesh and its material name together, which keeps both lists the same length and
    // in the same order. Every usemtl opens a new sub-mesh, even for a name used before.
    auto startGroup = [&](const std::string& material) {
        mesh->subMeshes.emplace_back();
        result.materialNames.push_back(material);
        current = static_cast<int>(mesh->subMeshes.size()) - 1;
    };

    int lineNo = 0;
    size_t pos = 0;
    // The test includes the end itself, so text without a final newline still gets its last line
    // read; pos then moves one past the size and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        if (line.empty() || line.front() == '#')
            continue;
        // The trimmed line is not empty, so there is at least one token and tok[0] exists.
        std::vector<std::string_view> tok = Split(line);
        std::string_view kind = tok[0];
        if (kind == "v" || kind == "vn") {
            glm::vec3 v;
            if (tok.size() < 4 || !ParseFloat(tok[1], v.x) || !ParseFloat(tok[2], v.y) || !ParseFloat(tok[3], v.z))
                return fail(lineNo, "bad vector");
            // Normals are mirrored along with positions, or they would point the wrong way on the
            // mirrored surface.
            v.x = -v.x;
            (kind == "v" ? positions : normals).push_back(v);
        } else if (kind == "vt") {
            glm::vec2 t;
            if (tok.size() < 3 || !ParseFloat(tok[1], t.x) || !ParseFloat(tok[2], t.y))
                return fail(lineNo, "bad texture coordinate");
            uvs.push_back(t);
        } else if (kind == "usemtl") {
            startGroup(tok.size() > 1 ? std::string(tok[1]) : std::string());
        } else if (kind == "f") {
            if (tok.size() < 4)
                return fail(lineNo, "face with fewer than three corners");
            // Faces before the first usemtl go into a group with an empty material name.
            if (current < 0)
                startGroup("");
            std::vector<std::uint32_t> corners;
            for (size_t i = 1; i < tok.size(); ++i) {
                std::string_view c = tok[i];
                // A corner is position/texture/normal with the last two optional: "3//2" leaves
                // raw at 3, 0, 2 and has at true, false, true, while a bare "3" stops after the
                // first part.
                int raw[3] = {0, 0, 0};
                bool has[3] = {false, false, false};
                for (int k = 0; k < 3; ++k) {
                    size_t slash = c.find('/');
                    std::string_view part = c.substr(0, slash);
                    if (!part.empty()) {
                        if (!ParseInt(part, raw[k]))
                            return fail(lineNo, "bad face index");
                        has[k] = true;
                    }
                    if (slash == std::string_view::npos)
                        break;
                    c.remove_prefix(slash + 1);
                }
                // Stays -1 for a part the corner leaves out, which keeps such corners apart from
                // those that have it. Negative indices count back from what has been read so far,
                // so they must be resolved here and not after the loop.
                int p = -1, t = -1, n = -1;
                if (!has[0] || !Resolve(raw[0], positions.size(), p))
                    return fail(lineNo, "face index out of range");
                if (has[1] && !Resolve(raw[1], uvs.size(), t))
                    return fail(lineNo, "texture index out of range");
                if (has[2] && !Resolve(raw[2], normals.size(), n))
                    return fail(lineNo, "normal index out of range");
                auto key = std::make_tuple(p, t, n);
                auto it = unique.find(key);
                if (it == unique.end()) {
                    // The three arrays grow together, so one index serves all of them; a missing
                    // normal is stored as zero for the check after the loop.
                    mesh->vertices.push_back(positions[static_cast<size_t>(p)]);
                    mesh->uvs.push_back(t >= 0 ? uvs[static_cast<size_t>(t)] : glm::vec2(0.0f));
                    mesh->normals.push_back(n >= 0 ? normals[static_cast<size_t>(n)] : glm::vec3(0.0f));
                    it = unique.emplace(key, static_cast<std::uint32_t>(mesh->vertices.size() - 1)).first;
                }
                corners.push_back(it->second);
            }
            // Mirroring x turned the file's counter-clockwise faces clockwise, which is our front.
            auto& idx = mesh->subMeshes[static_cast<size_t>(current)].indices;
            // Splits the polygon into a fan around its first corner: a quad 0 1 2 3 becomes 0 1 2
            // and 0 2 3. This suits convex faces.
            for (size_t i = 1; i + 1 < corners.size(); ++i)
                idx.insert(idx.end(), {corners[0], corners[i], corners[i + 1]});
        }
        // Other statements (o, g, s, mtllib, l, p) do not change the mesh.
    }
    // Vertices are made only by faces, so a file with nothing but attribute lines ends here too.
    if (mesh->vertices.empty())
        return fail(lineNo, "no faces");
    // A single zero normal is enough to have normals computed for the mesh.
    bool missingNormals = false;
    for (const glm::vec3& n : mesh->normals)
        missingNormals = missingNormals || (n.x == 0.0f && n.y == 0.0f && n.z == 0.0f);
    if (missingNormals)
        MeshFactory::ComputeNormals(*mesh);
    result.mesh = mesh;
    return result;
}

// A file that cannot be opened comes back as a result with an error and a null mesh, like a parse
// failure. The temporary string lives until Parse returns, and Parse copies whatever it keeps.
ObjResult ObjLoader::LoadFile(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ObjResult r;
        r.error = name + ": cannot open " + path;
        return r;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), name);
}

} // namespace fen
