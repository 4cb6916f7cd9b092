/*
 * Draws a RenderFrame into an offscreen target, which can then be copied to the window or read
 * back to memory. Init must succeed before Render draws; Render sorts the cameras, sends them one
 * by one through DrawCamera and puts the overlay on top. For a camera, the queue fills m_Pass, and
 * the draw methods then read it in a fixed order, from solid surfaces to blended ones. They share
 * OpenGL's global state, so they set what they depend on, and the blended passes turn depth writes
 * back on when done. The context must be current throughout, destruction included.
 */
#include "platform/render/GlRenderBackend.h"

#include "platform/base/Log.h"
#include "platform/render/Font.h"
#include "platform/render/MeshFactory.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TerrainMeshBuilder.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cstring>

namespace fen {

namespace {

// Must match the array size 8 in the lighting chunk's uniforms; change both together.
constexpr int kMaxPointLights = 8;

// Builds a soft white dot whose alpha falls with the square of the distance left to the edge. The
// texels next to the centre get 232 and the corners 0, so the square outline of the quad does not
// show.
TexturePtr MakeParticleDot() {
    auto t = std::make_shared<Texture>();
    t->name = "ParticleDot";
    t->wrap = ETextureWrap::Clamp;
    const int n = 32;
    t->Resize(n, n, glm::u8vec4(255, 255, 255, 0));
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Half a texel is added to sample at texel centres, which makes the dot symmetrical.
            float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f,
                  dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            t->SetPixel(x, y, glm::u8vec4(255, 255, 255, static_cast<std::uint8_t>(a * a * 255.0f)));
        }
    t->MarkChanged();
    return t;
}

} // namespace

GlRenderBackend::GlRenderBackend() = default;

// Zero handles are skipped, so an object whose Init never ran has little to free. The GlProgram
// members delete their programs after this body, so the context must outlive the whole object.
GlRenderBackend::~GlRenderBackend() {
    if (m_Fbo)
        glDeleteFramebuffers(1, &m_Fbo);
    if (m_Color)
        glDeleteTextures(1, &m_Color);
    if (m_Depth)
        glDeleteRenderbuffers(1, &m_Depth);
    if (m_EmptyVao)
        glDeleteVertexArrays(1, &m_EmptyVao);
    if (m_ParticleVao)
        glDeleteVertexArrays(1, &m_ParticleVao);
    if (m_ParticleVbo)
        glDeleteBuffers(1, &m_ParticleVbo);
    GlResources::Release(m_WaterGrid);
    for (auto& [k, t] : m_TerrainCache)
        GlResources::Release(t.mesh);
}

bool GlRenderBackend::Init(std::string& error) {
    // The chain stops at the first failure, whose reason is in error, and m_Ready stays false. One
    // mesh vertex source serves three programs: single, instanced and terrain.
    if (!m_MeshSingle.Build("", GlShaders::kMeshVertex, GlShaders::kMeshFragment, error) ||
        !m_MeshInstanced.Build("#define INSTANCED 1", GlShaders::kMeshVertex, GlShaders::kMeshFragment, error) ||
        !m_Sky.Build("", GlShaders::kSkyVertex, GlShaders::kSkyFragment, error) ||
        !m_Terrain.Build("", GlShaders::kMeshVertex, GlShaders::kTerrainFragment, error) ||
        !m_Water.Build("", GlShaders::kWaterVertex, GlShaders::kWaterFragment, error) ||
        !m_Particle.Build("", GlShaders::kParticleVertex, GlShaders::kParticleFragment, error) || !m_Ui.Init(error))
        return false;
    m_Resources.Init();
    // The core profile does not draw without a vertex array bound, even for the sky triangle,
    // which reads no attributes.
    glGenVertexArrays(1, &m_EmptyVao);

    glGenVertexArrays(1, &m_ParticleVao);
    glBindVertexArray(m_ParticleVao);
    glGenBuffers(1, &m_ParticleVbo);
    // The attribute calls below record the buffer bound at that moment, so this bind must come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
    // Nine floats a vertex: position at byte 0, texture coordinates at 12, colour at 20, 36 bytes
    // in all. DrawParticles must write its floats in this order.
    const GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    // One grid serves all water; the model matrix of a WaterDraw places and sizes it.
    MeshPtr grid = MeshFactory::Plane(64);
    for (glm::vec3& v : grid->vertices)
        v *= 0.1f;
    GlResources::Upload(m_WaterGrid, *grid, 0);
    m_ParticleDot = MakeParticleDot();
    // Set last, so Render and Finish do nothing until everything above exists.
    m_Ready = true;
    return true;
}

// Storage is reallocated only when the size changes, and the same handles are reused. A size of
// zero, as a minimised window may give, becomes 1. The framebuffer is left bound only when it was
// rebuilt, so Render binds it itself.
void GlRenderBackend::EnsureTarget(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (m_Fbo && width == m_Width && height == m_Height)
        return;
    if (!m_Fbo) {
        glGenFramebuffers(1, &m_Fbo);
        glGenTextures(1, &m_Color);
        glGenRenderbuffers(1, &m_Depth);
    }
    glBindTexture(GL_TEXTURE_2D, m_Color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps. This texture has only level 0 and would be
    // incomplete without the change.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindRenderbuffer(GL_RENDERBUFFER, m_Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_Color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::Error("Render target is incomplete");
    m_Width = width;
    m_Height = height;
}

void GlRenderBackend::Render(const RenderFrame& frame, int width, int height) {
    m_Stats = RenderStats{};
    if (!m_Ready)
        return;
    // The shared library is only the default; fonts set earlier are kept.
    if (!m_Fonts)
        m_Fonts = &FontLibrary::Shared();
    EnsureTarget(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, m_Fbo);
    glViewport(0, 0, m_Width, m_Height);
    // Clearing obeys the scissor box and the depth mask, so both are reset first in case earlier
    // drawing left them otherwise.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Clockwise triangles are the front here, which decides both back-face culling and
    // gl_FrontFacing in the mesh shader.
    glFrontFace(GL_CW);

    RenderQueue::SortCameras(frame, m_Cameras);
    for (const CameraView* cam : m_Cameras)
        DrawCamera(frame, *cam, m_Width, m_Height);

    // A camera without UI leaves its own viewport set, while the overlay covers the whole target.
    glViewport(0, 0, m_Width, m_Height);
    m_Stats.drawCalls += m_Ui.Draw(frame.overlay, m_Width, m_Height, m_Resources, *m_Fonts);
    m_Stats.uiCommands += static_cast<int>(frame.overlay.commands.size());

    // Every 300 frames, terrain not drawn for more than 300 is released. At frame 600 an entry
    // last drawn at 299 goes, while one from 300 stays until the next sweep. Taking the iterator
    // from erase keeps the loop valid.
    if (++m_FrameNumber % 300 == 0) {
        m_Resources.Collect();
        for (auto it = m_TerrainCache.begin(); it != m_TerrainCache.end();) {
            if (m_FrameNumber - it->second.lastFrame > 300) {
                GlResources::Release(it->second.mesh);
                it = m_TerrainCache.erase(it);
            } else {
                ++it;
            }
        }
    }
}

// Waits until the GPU has completed all commands issued so far.
void GlRenderBackend::Finish() {
    if (m_Ready)
        glFinish();
}

void GlRenderBackend::DrawCamera(const RenderFrame& frame, const CameraView& cam, int width, int height) {
    // The viewport is in fractions of the target, with OpenGL's origin at the bottom left: {0.5,
    // 0, 0.5, 1} on 1280 by 720 is the right half, 640 by 720 at x = 640. At least one pixel each
    // way keeps the aspect ratio below finite.
    int vx = static_cast<int>(cam.viewport.x * static_cast<float>(width));
    int vy = static_cast<int>(cam.viewport.y * static_cast<float>(height));
    int vw = std::max(1, static_cast<int>(cam.viewport.z * static_cast<float>(width)));
    int vh = std::max(1, static_cast<int>(cam.viewport.w * static_cast<float>(height)));
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport, so the scissor box is what keeps this camera from clearing the
    // others' parts.
    glScissor(vx, vy, vw, vh);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    ++m_Stats.cameras;

    // Refills m_Pass for this camera, so it must run before the uniforms and draw calls that read
    // it.
    m_Queue.Build(frame, cam, static_cast<float>(vw) / static_cast<float>(vh), batching, m_Pass);
    m_Stats.itemsCulled += m_Pass.culled;
    // Uniform values belong to a program, so all six need them again for this camera.
    for (const GlProgram* p : {&m_MeshSingle, &m_MeshInstanced, &m_Sky, &m_Terrain, &m_Water, &m_Particle})
        SetFrameUniforms(*p, frame, m_Pass);

    switch (cam.clear) {
    case ECameraClear::Color:
        glClearColor(cam.clearColor.r, cam.clearColor.g, cam.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case ECameraClear::Sky:
        // Only depth is cleared, since the sky triangle repaints every pixel's colour. It has to
        // happen before depth writes are turned off, which would block the clear; DrawOpaque turns
        // them on again.
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        m_Sky.Use();
        glUniformMatrix4fv(m_Sky.Loc(EUniform::InvViewProj), 1, GL_FALSE,
                           glm::value_ptr(glm::inverse(m_Pass.viewProjection)));
        glBindVertexArray(m_EmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++m_Stats.drawCalls;
        break;
    // Keeps the colours of earlier cameras, so this one draws over them whatever their depth.
    case ECameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case ECameraClear::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);

    // Opaque surfaces and terrain fill the depth buffer first. The passes after them blend with
    // the colours already there and test against that depth, so they must follow.
    DrawOpaque(frame, m_Pass);
    DrawTerrains(frame, m_Pass);
    DrawWaters(frame, m_Pass);
    DrawTransparent(frame, m_Pass);
    DrawParticles(frame, m_Pass);
    glBindVertexArray(0);
    // The last opaque material may have left the offset on, and later drawing would inherit it.
    glDisable(GL_POLYGON_OFFSET_FILL);

    // A camera's UI is laid out over the whole target, not over the camera's viewport.
    if (cam.ui) {
        glViewport(0, 0, width, height);
        m_Stats.drawCalls += m_Ui.Draw(*cam.ui, width, height, m_Resources, *m_Fonts);
        m_Stats.uiCommands += static_cast<int>(cam.ui->commands.size());
    }
}

// Serves six different programs: a uniform missing from one has location -1 and the call does
// nothing. Leaves p in use.
void GlRenderBackend::SetFrameUniforms(const GlProgram& p, const RenderFrame& frame, const CameraPass& pass) {
    p.Use();
    glUniformMatrix4fv(p.Loc(EUniform::ViewProj), 1, GL_FALSE, glm::value_ptr(pass.viewProjection));
    glUniform3fv(p.Loc(EUniform::Ambient), 1, glm::value_ptr(frame.ambient));
    glUniform3fv(p.Loc(EUniform::CameraPos), 1, glm::value_ptr(pass.camera->position));
    const LightData* dir = nullptr;
    glm::vec4 posRange[kMaxPointLights];
    glm::vec3 colors[kMaxPointLights];
    int points = 0;
    for (const LightData* l : pass.lights) {
        // The first directional light wins and others are ignored. Lights of any other type count
        // as point lights, and those after the eighth are dropped, so the order of pass.lights
        // decides which remain.
        if (l->type == ELightType::Directional) {
            if (!dir)
                dir = l;
        } else if (points < kMaxPointLights) {
            posRange[points] = glm::vec4(l->position, l->range);
            colors[points] = l->color * l->intensity;
            ++points;
        }
    }
    glUniform1i(p.Loc(EUniform::HasDir), dir ? 1 : 0);
    if (dir) {
        // Normalising a zero vector would give NaN and spoil the whole image, so a missing
        // direction becomes straight down.
        glm::vec3 d = glm::length(dir->direction) > 1e-6f ? glm::normalize(dir->direction) : glm::vec3(0, -1, 0);
        glUniform3fv(p.Loc(EUniform::DirDir), 1, glm::value_ptr(d));
        glm::vec3 c = dir->color * dir->intensity;
        glUniform3fv(p.Loc(EUniform::DirColor), 1, glm::value_ptr(c));
    }
    glUniform1i(p.Loc(EUniform::PointCount), points);
    // With no point lights the local arrays are unset and are not uploaded; a count of 0 keeps the
    // shader from reading its own.
    if (points > 0) {
        glUniform4fv(p.Loc(EUniform::PointPosRange), points, glm::value_ptr(posRange[0]));
        glUniform3fv(p.Loc(EUniform::PointColor), points, glm::value_ptr(colors[0]));
    }
    glUniform1i(p.Loc(EUniform::FogOn), frame.fog.enabled ? 1 : 0);
    glUniform3fv(p.Loc(EUniform::FogColor), 1, glm::value_ptr(frame.fog.color));
    glUniform2f(p.Loc(EUniform::FogRange), frame.fog.start, frame.fog.end);
    glUniform3fv(p.Loc(EUniform::SkyTop), 1, glm::value_ptr(frame.sky.top));
    glUniform3fv(p.Loc(EUniform::SkyHorizon), 1, glm::value_ptr(frame.sky.horizon));
    glUniform3fv(p.Loc(EUniform::SkyGround), 1, glm::value_ptr(frame.sky.ground));
    glUniform1f(p.Loc(EUniform::Time), frame.time);
}

// p must already be in use. Culling and depth offset are set in both directions, so nothing
// carries over from the previous material. Blending is left to ApplyBlend.
void GlRenderBackend::SetMaterial(const GlProgram& p, const Material& m) {
    glUniform4fv(p.Loc(EUniform::Color), 1, glm::value_ptr(m.color));
    glUniform4f(p.Loc(EUniform::TexST), m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    glUniform1i(p.Loc(EUniform::Lit), m.lit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_Resources.TextureId(m.mainTexture));
    if (m.doubleSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    if (m.depthOffset) {
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Negative values pull the surface towards the camera in depth, so it wins over another
        // lying in the same plane.
        glPolygonOffset(-1.0f, -4.0f);
    } else {
        glDisable(GL_POLYGON_OFFSET_FILL);
    }
}

// Colour and alpha have separate factors. Additive leaves the target's alpha alone; normal
// blending builds it up, so a source alpha of 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
void GlRenderBackend::ApplyBlend(const Material& m) {
    if (m.blend == EBlendMode::Opaque) {
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (m.blend == EBlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// The mesh's vertex array must be bound and its program in use. A submesh index out of range, or
// an empty range, draws nothing and is not counted. A cube of 36 indices drawn as 10 instances
// adds one draw call and 120 triangles.
void GlRenderBackend::DrawItemRange(const GlMesh& mesh, int subMesh, int instances, bool instanced) {
    if (subMesh < 0 || subMesh >= static_cast<int>(mesh.subMeshes.size()))
        return;
    const GlMesh::Range& r = mesh.subMeshes[static_cast<size_t>(subMesh)];
    if (r.count == 0)
        return;
    if (instanced)
        glDrawElementsInstanced(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(r.offset), instances);
    else
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, reinterpret_cast<void*>(r.offset));
    ++m_Stats.drawCalls;
    m_Stats.triangles += r.count / 3 * instances;
    m_Stats.itemsDrawn += instances;
}

void GlRenderBackend::DrawOpaque(const RenderFrame&, const CameraPass& pass) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // The queue was built with the same batching flag, so program and batches agree: instanced
    // drawing uses all of b.items, single drawing only b.first.
    const GlProgram* program = batching ? &m_MeshInstanced : &m_MeshSingle;
    program->Use();
    const Material* lastMaterial = nullptr;
    for (const DrawBatch& b : pass.opaque) {
        const GlMesh* mesh = m_Resources.GetMesh(b.first->mesh);
        if (!mesh)
            continue;
        // Skips repeated set-up when neighbouring batches share a material. This relies on nothing
        // else in the loop changing the state SetMaterial sets.
        if (b.first->material != lastMaterial) {
            SetMaterial(*program, *b.first->material);
            lastMaterial = b.first->material;
        }
        glBindVertexArray(mesh->vao);
        if (batching) {
            // 16 floats an instance, column by column, as the shader's a_Model attribute expects.
            m_InstanceData.resize(b.items.size() * 16);
            for (size_t i = 0; i < b.items.size(); ++i)
                std::memcpy(&m_InstanceData[i * 16], glm::value_ptr(b.items[i]->model), 16 * sizeof(float));
            glBindBuffer(GL_ARRAY_BUFFER, m_Resources.instanceBuffer());
            // Replaces the whole buffer for each batch; draws already issued keep the data they
            // were given.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_InstanceData.size() * sizeof(float)),
                         m_InstanceData.data(), GL_STREAM_DRAW);
            DrawItemRange(*mesh, b.first->subMesh, static_cast<int>(b.items.size()), true);
        } else {
            glUniformMatrix4fv(program->Loc(EUniform::Model), 1, GL_FALSE, glm::value_ptr(b.first->model));
            DrawItemRange(*mesh, b.first->subMesh, 1, false);
        }
    }
}

// Items are drawn singly in the order the queue gives, because the result of blending depends on
// that order.
void GlRenderBackend::DrawTransparent(const RenderFrame&, const CameraPass& pass) {
    if (pass.transparent.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    // Without depth writes, a transparent surface does not hide another one drawn after it, but
    // solid surfaces still hide both.
    glDepthMask(GL_FALSE);
    m_MeshSingle.Use();
    for (const DrawItem* item : pass.transparent) {
        const GlMesh* mesh = m_Resources.GetMesh(item->mesh);
        if (!mesh)
            continue;
        SetMaterial(m_MeshSingle, *item->material);
        ApplyBlend(*item->material);
        glBindVertexArray(mesh->vao);
        glUniformMatrix4fv(m_MeshSingle.Loc(EUniform::Model), 1, GL_FALSE, glm::value_ptr(item->model));
        DrawItemRange(*mesh, item->subMesh, 1, false);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::DrawTerrains(const RenderFrame&, const CameraPass& pass) {
    if (pass.terrains.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_Terrain.Use();
    for (const TerrainDraw* t : pass.terrains) {
        // A new key gets an empty entry with vao 0, so the mesh is built on first sight and again
        // whenever the version differs. Draws of the same data share one entry.
        TerrainGpu& gpu = m_TerrainCache[t->data];
        if (gpu.mesh.vao == 0 || gpu.version != t->version) {
            Mesh m = TerrainMeshBuilder::Build(*t->data);
            GlResources::Upload(gpu.mesh, m, 0);
            gpu.blend = TerrainMeshBuilder::BuildBlendTexture(*t->data);
            gpu.version = t->version;
        }
        // Marks the entry as in use, which protects it from the sweep in Render.
        gpu.lastFrame = m_FrameNumber;
        glm::mat4 model = glm::translate(glm::mat4(1.0f), t->position);
        glUniformMatrix4fv(m_Terrain.Loc(EUniform::Model), 1, GL_FALSE, glm::value_ptr(model));
        // The mesh vertex shader applies this to the texture coordinates; scale 1 and offset 0
        // leave them as they are.
        glUniform4f(m_Terrain.Loc(EUniform::TexST), 1, 1, 0, 0);
        // The fragment shader divides by this size, so it must not be zero.
        glUniform2f(m_Terrain.Loc(EUniform::TerrainSize), std::max(t->data->size.x, 1e-3f),
                    std::max(t->data->size.z, 1e-3f));
        // Unit 1 for the blend weights and 2 to 5 for the layers are the units GlProgram::Build
        // assigned.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, m_Resources.TextureId(gpu.blend));
        glm::vec3 tints[4];
        glm::vec2 tiles[4];
        for (int i = 0; i < 4; ++i) {
            const std::vector<TexturePtr>* layers = t->layerTextures;
            TexturePtr tex =
                layers && i < static_cast<int>(layers->size()) ? (*layers)[static_cast<size_t>(i)] : nullptr;
            const TerrainLayer* layer =
                i < static_cast<int>(t->data->layers.size()) ? &t->data->layers[static_cast<size_t>(i)] : nullptr;
            // A texture is shown untinted. Without one the layer's colour stands in, or mid grey
            // where there is no layer either.
            tints[i] = tex ? glm::vec3(1.0f) : (layer ? layer->color : glm::vec3(0.5f));
            float tile = layer ? std::max(layer->tileSize, 0.01f) : 4.0f;
            tiles[i] = glm::vec2(tile);
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE2 + i));
            glBindTexture(GL_TEXTURE_2D, m_Resources.TextureId(tex));
        }
        glUniform3fv(m_Terrain.Loc(EUniform::LayerTint), 4, glm::value_ptr(tints[0]));
        glUniform2fv(m_Terrain.Loc(EUniform::LayerTile), 4, glm::value_ptr(tiles[0]));
        glUniform1i(m_Terrain.Loc(EUniform::LayerCount), static_cast<int>(std::max<size_t>(1, t->data->layers.size())));
        glBindVertexArray(gpu.mesh.vao);
        const GlMesh::Range& r = gpu.mesh.subMeshes[0];
        glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT, nullptr);
        ++m_Stats.drawCalls;
        m_Stats.triangles += r.count / 3;
    }
    // Leaves unit 0 active, the one u_Tex samples from.
    glActiveTexture(GL_TEXTURE0);
}

void GlRenderBackend::DrawWaters(const RenderFrame&, const CameraPass& pass) {
    if (pass.waters.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    // Water is depth-tested but writes no depth, so transparent items and particles below the
    // surface can still be drawn after it. Culling is off so that it also shows from underneath.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m_Water.Use();
    glBindVertexArray(m_WaterGrid.vao);
    for (const WaterDraw* w : pass.waters) {
        glUniformMatrix4fv(m_Water.Loc(EUniform::Model), 1, GL_FALSE, glm::value_ptr(w->model));
        glUniform4fv(m_Water.Loc(EUniform::Color), 1, glm::value_ptr(w->color));
        glUniform1f(m_Water.Loc(EUniform::WaveHeight), w->waveHeight);
        glUniform1f(m_Water.Loc(EUniform::WaveLength), w->waveLength);
        glUniform1f(m_Water.Loc(EUniform::WaveSpeed), w->waveSpeed);
        glDrawElements(GL_TRIANGLES, m_WaterGrid.subMeshes[0].count, GL_UNSIGNED_INT, nullptr);
        ++m_Stats.drawCalls;
    }
    glDepthMask(GL_TRUE);
}

void GlRenderBackend::DrawParticles(const RenderFrame&, const CameraPass& pass) {
    if (pass.particles.empty())
        return;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    m_Particle.Use();
    glBindVertexArray(m_ParticleVao);
    // The camera's own right and up axes, in world space, span the quads, so particles face the
    // view however the camera is turned.
    glm::vec3 right = pass.camera->rotation * glm::vec3(1, 0, 0);
    glm::vec3 up = pass.camera->rotation * glm::vec3(0, 1, 0);
    for (const ParticleDraw* pd : pass.particles) {
        const auto& ps = pd->emitter->particles();
        if (ps.empty())
            continue;
        m_ParticleData.clear();
        // 54 is six vertices of nine floats for one particle.
        m_ParticleData.reserve(ps.size() * 54);
        for (const Particle& p : ps) {
            float h = pd->emitter->SizeOf(p) * 0.5f;
            glm::vec4 c = pd->emitter->ColorOf(p);
            glm::vec3 r = right * h, u = up * h;
            // The corners run bottom left, top left, top right, bottom right; 0, 1, 2 and 0, 2, 3
            // below split the quad along one diagonal.
            glm::vec3 corners[4] = {p.position - r - u, p.position - r + u, p.position + r + u, p.position + r - u};
            const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int k : {0, 1, 2, 0, 2, 3})
                m_ParticleData.insert(m_ParticleData.end(), {corners[k].x, corners[k].y, corners[k].z, uvs[k][0],
                                                             uvs[k][1], c.r, c.g, c.b, c.a});
        }
        // Without a material, particles are additive soft dots. A material that says Opaque also
        // gets additive blending but keeps its own colour and texture.
        Material fallback;
        fallback.blend = EBlendMode::Additive;
        fallback.mainTexture = m_ParticleDot;
        const Material& m = pd->material ? *pd->material : fallback;
        ApplyBlend(m.blend == EBlendMode::Opaque ? fallback : m);
        glUniform4fv(m_Particle.Loc(EUniform::Color), 1, glm::value_ptr(m.color));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m_Resources.TextureId(m.mainTexture ? m.mainTexture : m_ParticleDot));
        glBindBuffer(GL_ARRAY_BUFFER, m_ParticleVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_ParticleData.size() * sizeof(float)),
                     m_ParticleData.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(ps.size() * 6));
        ++m_Stats.drawCalls;
        m_Stats.particlesDrawn += static_cast<int>(ps.size());
    }
    glDepthMask(GL_TRUE);
}

// Returns false, with the outputs untouched, until a Render has created the target. Rows come out
// top first.
bool GlRenderBackend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    if (!m_Fbo)
        return false;
    width = m_Width;
    height = m_Height;
    std::vector<std::uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    // Rows are packed without padding, as the size of raw assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    rgba.resize(raw.size());
    size_t row = static_cast<size_t>(width) * 4;
    // OpenGL delivers the bottom row first, so rows are copied in reverse: with a height of 3,
    // output row 0 is raw row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(rgba.data() + static_cast<size_t>(y) * row, raw.data() + static_cast<size_t>(height - 1 - y) * row,
                    row);
    // Blending may leave any alpha in the target, so the image is made fully opaque.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

// Stretches the target over the window when their sizes differ, and leaves the window's
// framebuffer bound.
void GlRenderBackend::Present(int windowWidth, int windowHeight) {
    if (!m_Fbo)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_Fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box would also cut a blit.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, m_Width, m_Height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

} // namespace fen
