#pragma once
// A body of water: a flat rectangle in the object's XZ plane with gentle moving waves.
#include "platform/core/Component.h"
#include "platform/math/Color.h"
#include "platform/render/RenderFrame.h"

namespace fen {

template <class T> class TypeBuilder;

class WaterSurface : public Behaviour {
public:
    glm::vec2 size{20.0f, 20.0f};
    Color color{0.10f, 0.32f, 0.42f, 0.78f};
    float waveHeight = 0.08f;
    float waveLength = 4.0f;
    float waveSpeed = 1.0f;

    static void Reflect(TypeBuilder<WaterSurface>& t);
    WaterDraw Draw() const;

    void OnEnable() override;
    void OnDisable() override;
    ~WaterSurface() override;
};

} // namespace fen
