#pragma once
// A linked GLSL program with the locations of the uniforms the renderer sets.
#include "platform/render/GL.h"

#include <string>

namespace fen {

enum class EUniform {
    Model,
    ViewProj,
    InvViewProj,
    Color,
    TexST,
    Lit,
    Tex,
    Ambient,
    HasDir,
    DirDir,
    DirColor,
    PointCount,
    PointPosRange,
    PointColor,
    CameraPos,
    FogOn,
    FogColor,
    FogRange,
    SkyTop,
    SkyHorizon,
    SkyGround,
    Time,
    WaveHeight,
    WaveLength,
    WaveSpeed,
    Splat,
    Layer0,
    Layer1,
    Layer2,
    Layer3,
    LayerTint,
    LayerTile,
    LayerCount,
    Screen,
    TerrainSize,
    Count
};

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles with "#version 330 core", the defines, then the sources. False with the log in error.
    bool Build(const std::string& defines, const char* vertex, const char* fragment, std::string& error);
    void Use() const { glUseProgram(m_Id); }
    GLint Loc(EUniform u) const { return m_Loc[static_cast<int>(u)]; }
    GLuint id() const { return m_Id; }

private:
    GLuint m_Id = 0;
    GLint m_Loc[static_cast<int>(EUniform::Count)] = {};
};

namespace GlShaders {
extern const char* kLightingChunk;
extern const char* kMeshVertex;
extern const char* kMeshFragment;
extern const char* kSkyVertex;
extern const char* kSkyFragment;
extern const char* kTerrainFragment;
extern const char* kWaterVertex;
extern const char* kWaterFragment;
extern const char* kParticleVertex;
extern const char* kParticleFragment;
extern const char* kUiVertex;
extern const char* kUiFragment;
} // namespace GlShaders

} // namespace fen
