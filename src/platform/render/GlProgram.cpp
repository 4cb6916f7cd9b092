/*
 * Compiles and links the renderer's shader pairs and holds their GLSL sources. Build puts the
 * version line and defines before both stages and the lighting chunk before the fragment source,
 * links them, then looks up the uniform locations and ties the samplers to fixed texture units.
 * The shaders share one set of uniform names, so callers can set the same values on different
 * programs; a uniform that a program lacks gets location -1, which OpenGL ignores. Building and
 * destroying need a current context.
 */
#include "platform/render/GlProgram.h"

#include <vector>

namespace fen {

namespace {

// The same sources serve both targets: only the version line and, for GLSL ES, the
// default precisions differ (highp in both stages, so shared uniforms match).
#ifdef __EMSCRIPTEN__
constexpr const char* kShaderVersionLine = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kShaderVersionLine = "#version 330 core\n";
#endif

// Indexed by EUniform, so names must stand in the enum's order. The assertion below compares only
// the counts; two swapped names would compile and send values to the wrong uniforms. Arrays are
// listed by bare name, which gives the location of element 0.
const char* kUniformNames[] = {
    "u_Model",     "u_ViewProj",   "u_InvViewProj", "u_Color",     "u_TexST",      "u_Lit",           "u_Tex",
    "u_Ambient",   "u_HasDir",     "u_DirDir",      "u_DirColor",  "u_PointCount", "u_PointPosRange", "u_PointColor",
    "u_CameraPos", "u_FogOn",      "u_FogColor",    "u_FogRange",  "u_SkyTop",     "u_SkyHorizon",    "u_SkyGround",
    "u_Time",      "u_WaveHeight", "u_WaveLength",  "u_WaveSpeed", "u_Splat",      "u_Layer0",        "u_Layer1",
    "u_Layer2",    "u_Layer3",     "u_LayerTint",   "u_LayerTile", "u_LayerCount", "u_Screen",        "u_TerrainSize"};
static_assert(sizeof(kUniformNames) / sizeof(kUniformNames[0]) == static_cast<size_t>(EUniform::Count));

// Returns 0 on failure, with the stage and the compiler's log in error; the failed shader is
// already deleted, so the caller has nothing to free.
GLuint Compile(GLenum type, const std::string& src, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // The reported length includes the ending zero. Keeping at least one zeroed byte makes the
        // log a valid string even when the driver has none.
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

GlProgram::~GlProgram() {
    if (m_Id)
        glDeleteProgram(m_Id);
}

bool GlProgram::Build(const std::string& defines, const char* vertex, const char* fragment, std::string& error) {
    std::string head = std::string(kShaderVersionLine) + defines + "\n";
    // The fragment stage alone gets this chunk. It must come before the fragment source, which
    // calls its functions and uses uniforms such as u_HasDir and u_CameraPos without declaring
    // them.
    std::string lighting = GlShaders::kLightingChunk;
    GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
    if (!vs)
        return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, head + lighting + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    m_Id = glCreateProgram();
    glAttachShader(m_Id, vs);
    glAttachShader(m_Id, fs);
    glLinkProgram(m_Id);
    // An attached shader is only marked for deletion and lives as long as the program holds it, so
    // both can be released here whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(m_Id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(m_Id, sizeof(log), nullptr, log);
        error = std::string("link: ") + log;
        // m_Id is kept after a failed link; the destructor frees it.
        return false;
    }
    for (int i = 0; i < static_cast<int>(EUniform::Count); ++i)
        m_Loc[i] = glGetUniformLocation(m_Id, kUniformNames[i]);
    // glUniform1i writes to the program in use, so the program is bound first and stays bound
    // afterwards. The units are set once for good: u_Tex on 0, u_Splat on 1 and the four layers on
    // 2 to 5, which the terrain drawing must follow when it binds textures.
    glUseProgram(m_Id);
    const EUniform samplers[] = {EUniform::Tex,    EUniform::Splat,  EUniform::Layer0,
                                 EUniform::Layer1, EUniform::Layer2, EUniform::Layer3};
    const int units[] = {0, 1, 2, 3, 4, 5};
    for (int i = 0; i < 6; ++i)
        if (Loc(samplers[i]) >= 0)
            glUniform1i(Loc(samplers[i]), units[i]);
    return true;
}

namespace GlShaders {

// Point lights fade as (1 - d²/r²)²: 0.5625 at half range and 0 from the range outwards. u_DirDir
// is the way the light travels, hence the minus sign. The tiny vector added to d avoids
// normalising zero when a light sits on the surface. Fog is linear: with a range of 10 to 50, a
// point 30 away is half fog. The array size 8 is also the limit used when the lights are uploaded.
const char* kLightingChunk = R"(
uniform vec3 u_Ambient;
uniform int u_HasDir;
uniform vec3 u_DirDir;
uniform vec3 u_DirColor;
uniform int u_PointCount;
uniform vec4 u_PointPosRange[8];
uniform vec3 u_PointColor[8];
uniform vec3 u_CameraPos;
uniform int u_FogOn;
uniform vec3 u_FogColor;
uniform vec2 u_FogRange;

vec3 Lighting(vec3 n, vec3 worldPos) {
    vec3 light = u_Ambient;
    if (u_HasDir != 0)
        light += u_DirColor * max(dot(n, -u_DirDir), 0.0);
    for (int i = 0; i < u_PointCount; ++i) {
        vec3 d = u_PointPosRange[i].xyz - worldPos;
        float r = max(u_PointPosRange[i].w, 1e-3);
        float att = clamp(1.0 - dot(d, d) / (r * r), 0.0, 1.0);
        light += u_PointColor[i] * att * att * max(dot(n, normalize(d + vec3(1e-5))), 0.0);
    }
    return light;
}

vec3 ApplyFog(vec3 c, vec3 worldPos) {
    if (u_FogOn == 0)
        return c;
    float d = length(worldPos - u_CameraPos);
    float f = clamp((d - u_FogRange.x) / max(u_FogRange.y - u_FogRange.x, 1e-3), 0.0, 1.0);
    return mix(c, u_FogColor, f);
}
)";

// With INSTANCED the model matrix is an attribute taking locations 4 to 7, one per column;
// otherwise it is a uniform. For a scale of (2, 1, 1) the cofactor matrix is diag(1, 2, 2), so the
// normal (1, 1, 0) becomes (1, 2, 0) and stays perpendicular to the stretched surface. v_Local
// carries the unmoved position, which the terrain shader uses for its texture coordinates.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_Pos;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
#ifdef INSTANCED
layout(location = 4) in mat4 a_Model;
#else
uniform mat4 u_Model;
#endif
uniform mat4 u_ViewProj;
uniform vec4 u_TexST;
out vec3 v_World;
out vec3 v_Local;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
void main() {
#ifdef INSTANCED
    mat4 m = a_Model;
#else
    mat4 m = u_Model;
#endif
    vec4 w = m * vec4(a_Pos, 1.0);
    v_World = w.xyz;
    v_Local = a_Pos;
    // Cofactor matrix: the inverse transpose up to scale, which the normalisation removes.
    mat3 m3 = mat3(m);
    v_Normal = mat3(cross(m3[1], m3[2]), cross(m3[2], m3[0]), cross(m3[0], m3[1])) * a_Normal;
    v_UV = a_UV * u_TexST.xy + u_TexST.zw;
    v_Color = a_Color;
    gl_Position = u_ViewProj * w;
}
)";

// Normals are turned round on back faces so that double-sided surfaces are lit from both sides.
// Unlit materials skip the light but still take fog; neither changes alpha.
const char* kMeshFragment = R"(
in vec3 v_World;
in vec3 v_Local;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Tex;
uniform vec4 u_Color;
uniform int u_Lit;
out vec4 o_Color;
void main() {
    vec4 c = texture(u_Tex, v_UV) * u_Color * v_Color;
    if (u_Lit != 0) {
        vec3 n = normalize(v_Normal);
        if (!gl_FrontFacing)
            n = -n;
        c.rgb *= Lighting(n, v_World);
    }
    c.rgb = ApplyFog(c.rgb, v_World);
    o_Color = c;
}
)";

// Needs no vertex data: vertex numbers 0, 1 and 2 give (-1, -1), (3, -1) and (-1, 3), one triangle
// that covers the whole viewport.
const char* kSkyVertex = R"(
out vec2 v_Ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_Ndc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the difference as the view direction.
// Both gradients start at the horizon colour, so they meet without a seam; the ground colour is
// reached at d.y = -0.2. The two powers add a narrow sun disc and a wide, faint glow.
const char* kSkyFragment = R"(
in vec2 v_Ndc;
uniform mat4 u_InvViewProj;
uniform vec3 u_SkyTop;
uniform vec3 u_SkyHorizon;
uniform vec3 u_SkyGround;
out vec4 o_Color;
void main() {
    vec4 a = u_InvViewProj * vec4(v_Ndc, -1.0, 1.0);
    vec4 b = u_InvViewProj * vec4(v_Ndc, 1.0, 1.0);
    vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c;
    if (d.y >= 0.0)
        c = mix(u_SkyHorizon, u_SkyTop, pow(d.y, 0.6));
    else
        c = mix(u_SkyHorizon, u_SkyGround, pow(min(-d.y * 5.0, 1.0), 0.5));
    if (u_HasDir != 0) {
        float s = max(dot(d, -u_DirDir), 0.0);
        c += u_DirColor * (pow(s, 900.0) * 1.5 + pow(s, 12.0) * 0.12);
    }
    o_Color = vec4(c, 1.0);
}
)";

// Weights of layers beyond u_LayerCount are zeroed and the rest divided by their sum, so leftover
// weights do not darken the ground: with one layer and weights 0.5 and 0.25, layer 0 still shows
// at full strength. With no weight at all, layer 0 is used. u_LayerTile is the length of one
// texture repeat in local units.
const char* kTerrainFragment = R"(
in vec3 v_World;
in vec3 v_Local;
in vec3 v_Normal;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Splat;
uniform sampler2D u_Layer0;
uniform sampler2D u_Layer1;
uniform sampler2D u_Layer2;
uniform sampler2D u_Layer3;
uniform vec3 u_LayerTint[4];
uniform vec2 u_LayerTile[4];
uniform int u_LayerCount;
uniform vec2 u_TerrainSize;
out vec4 o_Color;
void main() {
    vec4 w = texture(u_Splat, v_Local.xz / u_TerrainSize);
    if (u_LayerCount < 4) w.a = 0.0;
    if (u_LayerCount < 3) w.b = 0.0;
    if (u_LayerCount < 2) w.g = 0.0;
    vec2 p = v_Local.xz;
    vec3 c = w.r * texture(u_Layer0, p / u_LayerTile[0]).rgb * u_LayerTint[0]
           + w.g * texture(u_Layer1, p / u_LayerTile[1]).rgb * u_LayerTint[1]
           + w.b * texture(u_Layer2, p / u_LayerTile[2]).rgb * u_LayerTint[2]
           + w.a * texture(u_Layer3, p / u_LayerTile[3]).rgb * u_LayerTint[3];
    float sum = w.r + w.g + w.b + w.a;
    c = sum > 1e-3 ? c / sum : texture(u_Layer0, p / u_LayerTile[0]).rgb * u_LayerTint[0];
    c *= Lighting(normalize(v_Normal), v_World);
    o_Color = vec4(ApplyFog(c, v_World), 1.0);
}
)";

const char* kWaterVertex = R"(
layout(location = 0) in vec3 a_Pos;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform float u_Time;
uniform float u_WaveHeight;
uniform float u_WaveLength;
uniform float u_WaveSpeed;
out vec3 v_World;
out vec3 v_Normal;
void main() {
    vec4 w = u_Model * vec4(a_Pos, 1.0);
    float k = 6.2831853 / max(u_WaveLength, 0.01);
    float t = u_Time * u_WaveSpeed;
    float p1 = k * w.x + t * 1.3;
    float p2 = k * 0.7 * (w.x * 0.6 + w.z * 0.8) + t * 0.9;
    w.y += u_WaveHeight * (sin(p1) + 0.6 * sin(p2));
    float dx = u_WaveHeight * (k * cos(p1) + 0.6 * k * 0.42 * cos(p2));
    float dz = u_WaveHeight * (0.6 * k * 0.56 * cos(p2));
    v_Normal = normalize(vec3(-dx, 1.0, -dz));
    v_World = w.xyz;
    gl_Position = u_ViewProj * w;
}
)";

// The fresnel term is 0 looking straight down and 1 at a grazing angle. There the water takes half
// the horizon colour and turns more solid: an alpha of 0.5 rises to 0.8.
const char* kWaterFragment = R"(
in vec3 v_World;
in vec3 v_Normal;
uniform vec4 u_Color;
uniform vec3 u_SkyHorizon;
out vec4 o_Color;
void main() {
    vec3 n = normalize(v_Normal);
    vec3 toEye = normalize(u_CameraPos - v_World);
    float fresnel = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    vec3 c = u_Color.rgb * Lighting(n, v_World);
    c = mix(c, u_SkyHorizon, fresnel * 0.5);
    if (u_HasDir != 0)
        c += u_DirColor * pow(max(dot(reflect(u_DirDir, n), toEye), 0.0), 80.0) * 0.8;
    o_Color = vec4(ApplyFog(c, v_World), mix(u_Color.a, 1.0, fresnel * 0.6));
}
)";

// Positions arrive in world space, already turned towards the camera on the CPU, so there is no
// model matrix.
const char* kParticleVertex = R"(
layout(location = 0) in vec3 a_Pos;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_ViewProj;
out vec3 v_World;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_World = a_Pos;
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = u_ViewProj * vec4(a_Pos, 1.0);
}
)";

// Fog changes the colour only; alpha is kept for the blending.
const char* kParticleFragment = R"(
in vec3 v_World;
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Tex;
uniform vec4 u_Color;
out vec4 o_Color;
void main() {
    vec4 c = texture(u_Tex, v_UV) * v_Color * u_Color;
    o_Color = vec4(ApplyFog(c.rgb, v_World), c.a);
}
)";

// Maps pixels with y down to clip space: on an 800 by 600 screen, (0, 0) becomes (-1, 1) and (400,
// 300) becomes (0, 0).
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_Pos;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform vec2 u_Screen;
out vec2 v_UV;
out vec4 v_Color;
void main() {
    v_UV = a_UV;
    v_Color = a_Color;
    gl_Position = vec4(a_Pos.x / u_Screen.x * 2.0 - 1.0, 1.0 - a_Pos.y / u_Screen.y * 2.0, 0.0, 1.0);
}
)";

// The font atlas is white with coverage in alpha, so the vertex colour alone decides the colour of
// text.
const char* kUiFragment = R"(
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D u_Tex;
out vec4 o_Color;
void main() {
    o_Color = texture(u_Tex, v_UV) * v_Color;
}
)";

} // namespace GlShaders

} // namespace fen
