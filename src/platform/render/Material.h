#pragma once
// How a surface is shaded: colour, main texture, lit or unlit, transparent.
// Materials are shared by identity (several renderers may point at one); a
// renderer that needs its own copy asks for an instance (Clone).
#include "platform/render/Texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace fen {

enum class EBlendMode { Opaque, Transparent, Additive };

class Material {
public:
    Material();

    std::string name;
    glm::vec4 color{1.0f};
    TexturePtr mainTexture;
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
    bool lit = true;
    EBlendMode blend = EBlendMode::Opaque;
    bool doubleSided = false;
    // Pulls the surface toward the camera in depth, so decals lying on a wall win the depth test.
    bool depthOffset = false;
    // Lower queues draw first among transparent surfaces at the same distance.
    int renderQueue = 0;

    bool transparent() const { return blend != EBlendMode::Opaque; }
    std::uint64_t id() const { return m_Id; }
    // A copy with its own identity.
    std::shared_ptr<Material> Clone() const;
    // Every value of the other material; this one stays a material of its own (its id).
    void CopyValuesFrom(const Material& other);

    static std::shared_ptr<Material> Lit(const std::string& name, glm::vec4 color, TexturePtr texture = nullptr);
    static std::shared_ptr<Material> Unlit(const std::string& name, glm::vec4 color, TexturePtr texture = nullptr);
    static std::shared_ptr<Material> Transparent(const std::string& name, glm::vec4 color,
                                                 TexturePtr texture = nullptr);

private:
    std::uint64_t m_Id;
};

using MaterialPtr = std::shared_ptr<Material>;

} // namespace fen
