#pragma once
// A directional light (the sun, along the object's forward axis) or a point light
// (a muzzle flash) with a range. Switched with the component's enabled flag.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/RenderFrame.h"

namespace fen {

template <class T> class TypeBuilder;

class Light : public Behaviour {
public:
    ELightType type = ELightType::Directional;
    Color color = Color::white;
    float intensity = 1.0f;
    float range = 10.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;

    static void Reflect(TypeBuilder<Light>& t);
    LightData Data() const;

    void OnEnable() override;
    void OnDisable() override;
    ~Light() override;
};

} // namespace fen
