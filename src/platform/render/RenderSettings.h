#pragma once
// A scene's sky gradient, fog and ambient light; the first enabled one is used.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace fen {

template <class T> class TypeBuilder;

class RenderSettings : public Behaviour {
public:
    Color skyTop{0.25f, 0.47f, 0.82f, 1.0f};
    Color skyHorizon{0.78f, 0.86f, 0.93f, 1.0f};
    Color skyGround{0.36f, 0.35f, 0.31f, 1.0f};
    Color ambientLight{0.35f, 0.37f, 0.42f, 1.0f};
    bool fog = false;
    Color fogColor{0.72f, 0.80f, 0.86f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 250.0f;

    static void Reflect(TypeBuilder<RenderSettings>& t);

    void OnEnable() override;
    void OnDisable() override;
    ~RenderSettings() override;
};

} // namespace fen
