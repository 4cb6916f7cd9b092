#pragma once
// OpenGL 3.3 core drawing into an offscreen target (colour texture + depth), which a
// window then shows (Present) and screenshots read back. Needs a current context.
#include "platform/render/GlProgram.h"
#include "platform/render/GlResources.h"
#include "platform/render/GlUiRenderer.h"
#include "platform/render/IRenderBackend.h"
#include "platform/render/RenderQueue.h"

#include <map>
#include <memory>
#include <string>

namespace fen {

class FontLibrary;

class GlRenderBackend : public IRenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    // Compiles the shaders; false (with the reason in error) when the context cannot run them.
    bool Init(std::string& error);
    const char* name() const override { return "opengl"; }
    void Render(const RenderFrame& frame, int width, int height) override;
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;
    bool hasPixels() const override { return m_Width > 0; }
    void Finish() override;
    // Copies the last frame onto the default framebuffer (the window), scaled to its size.
    void Present(int windowWidth, int windowHeight);
    // Fonts for UI text; the shared library by default.
    void SetFonts(FontLibrary* fonts) { m_Fonts = fonts; }

private:
    struct TerrainGpu {
        GlMesh mesh;
        TexturePtr blend;
        std::uint32_t version = 0;
        const TerrainData* data = nullptr;
        int lastFrame = 0;
    };

    void EnsureTarget(int width, int height);
    void DrawCamera(const RenderFrame& frame, const CameraView& cam, int width, int height);
    void SetFrameUniforms(const GlProgram& p, const RenderFrame& frame, const CameraPass& pass);
    void SetMaterial(const GlProgram& p, const Material& m);
    void ApplyBlend(const Material& m);
    void DrawOpaque(const RenderFrame& frame, const CameraPass& pass);
    void DrawTransparent(const RenderFrame& frame, const CameraPass& pass);
    void DrawTerrains(const RenderFrame& frame, const CameraPass& pass);
    void DrawWaters(const RenderFrame& frame, const CameraPass& pass);
    void DrawParticles(const RenderFrame& frame, const CameraPass& pass);
    // Instanced: the instanced mesh program is bound (its matrices come from the instance buffer).
    void DrawItemRange(const GlMesh& mesh, int subMesh, int instances, bool instanced);

    GlResources m_Resources;
    GlUiRenderer m_Ui;
    GlProgram m_MeshSingle, m_MeshInstanced, m_Sky, m_Terrain, m_Water, m_Particle;
    RenderQueue m_Queue;
    CameraPass m_Pass;
    std::vector<const CameraView*> m_Cameras;
    FontLibrary* m_Fonts = nullptr;

    GLuint m_Fbo = 0, m_Color = 0, m_Depth = 0;
    int m_Width = 0, m_Height = 0;
    GLuint m_EmptyVao = 0;
    GLuint m_ParticleVao = 0, m_ParticleVbo = 0;
    GlMesh m_WaterGrid;
    TexturePtr m_ParticleDot;
    std::map<const TerrainData*, TerrainGpu> m_TerrainCache;
    std::vector<float> m_InstanceData;
    std::vector<float> m_ParticleData;
    int m_FrameNumber = 0;
    bool m_Ready = false;
};

} // namespace fen
