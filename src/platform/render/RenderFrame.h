#pragma once
// A plain description of one frame: cameras, what to draw, lights, the sky and fog,
// and the UI layer. Components fill it each frame (RenderSystem); tests and tools can
// fill it by hand. Pointers inside are only read while the frame is drawn.
#include "platform/assets/Mesh.h"
#include "platform/assets/TerrainData.h"
#include "platform/render/Material.h"
#include "platform/render/UiDrawList.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include <cstdint>
#include <vector>

namespace fen {

class ParticleEmitter;

enum class ECameraClear { Sky, Color, DepthOnly, Nothing };

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    ECameraClear clear = ECameraClear::Sky;
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth; later ones paint over earlier ones.
    float depth = 0.0f;
    // Bit n set: objects on layer n are drawn.
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    // Normalised viewport (x, y, width, height), origin bottom-left.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // UI drawn by this camera after its scene (a HUD camera); null for none.
    const UiDrawList* ui = nullptr;
};

// Mesh and material are not owned: whoever fills the frame keeps them alive while it is
// drawn (the render system holds what its renderers show).
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    int layer = 0;
};

enum class ELightType { Directional, Point };

struct LightData {
    ELightType type = ELightType::Directional;
    glm::vec3 color{1.0f};
    float intensity = 1.0f;
    // Directional: the direction the light travels. Point: unused.
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    glm::vec3 position{0.0f};
    float range = 10.0f;
    bool enabled = true;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
};

struct ParticleDraw {
    const ParticleEmitter* emitter = nullptr;
    const Material* material = nullptr; // texture, tint and blend; null draws soft white additive dots
    int layer = 0;
};

struct TerrainDraw {
    const TerrainData* data = nullptr;
    glm::vec3 position{0.0f};
    // Textures of the first four layers (null entries use the layer's colour).
    // The terrain renderer's own list (it outlives the frame's drawing); null when none.
    const std::vector<TexturePtr>* layerTextures = nullptr;
    int layer = 0;
    // Bumped by the owner when the heights or alpha maps change.
    std::uint32_t version = 0;
};

struct WaterDraw {
    glm::mat4 model{1.0f}; // a unit square in XZ centred at the origin, scaled by the owner
    glm::vec4 color{0.10f, 0.32f, 0.42f, 0.78f};
    float waveHeight = 0.08f;
    float waveLength = 4.0f;
    float waveSpeed = 1.0f;
    int layer = 4;
};

struct SkySettings {
    glm::vec3 top{0.25f, 0.47f, 0.82f};
    glm::vec3 horizon{0.78f, 0.86f, 0.93f};
    glm::vec3 ground{0.36f, 0.35f, 0.31f};
};

struct FogSettings {
    bool enabled = false;
    glm::vec3 color{0.72f, 0.80f, 0.86f};
    float start = 40.0f;
    float end = 250.0f;
};

struct RenderFrame {
    std::vector<CameraView> cameras;
    std::vector<DrawItem> items;
    std::vector<LightData> lights;
    std::vector<ParticleDraw> particles;
    std::vector<TerrainDraw> terrains;
    std::vector<WaterDraw> waters;
    SkySettings sky;
    FogSettings fog;
    glm::vec3 ambient{0.35f, 0.37f, 0.42f};
    // Drawn over everything, after every camera.
    UiDrawList overlay;
    // Seconds, for animated surfaces (water).
    float time = 0.0f;
};

// What the last frame drew, for tests and the report.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;
    int itemsDrawn = 0;  // mesh items over all cameras
    int itemsCulled = 0; // mesh items a camera's mask left out
    int particlesDrawn = 0;
    int uiCommands = 0;
    int triangles = 0;
};

} // namespace fen
