/*
 * Joins a water rectangle to the render system while it is enabled and describes it as a matrix
 * with colour and wave values.
 */
#include "platform/render/WaterSurface.h"

#include "platform/core/Reflect.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

#include <glm/gtc/matrix_transform.hpp>

namespace fen {

void WaterSurface::Reflect(TypeBuilder<WaterSurface>& t) {
    t.Field("size", &WaterSurface::size)
        .Field("color", &WaterSurface::color)
        .Field("waveHeight", &WaterSurface::waveHeight)
        .Field("waveLength", &WaterSurface::waveLength)
        .Field("waveSpeed", &WaterSurface::waveSpeed);
}

WaterDraw WaterSurface::Draw() const {
    WaterDraw d;
    // The scale applies first, in local space: size (20, 10) takes the point (0.5, 0, 0.5) to (10,
    // 0, 5). size.y runs along Z, and Y keeps a factor of 1.
    d.model = transform().localToWorldMatrix() * glm::scale(glm::mat4(1.0f), glm::vec3(size.x, 1.0f, size.y));
    d.color = color.ToVec4();
    d.waveHeight = waveHeight;
    d.waveLength = waveLength;
    d.waveSpeed = waveSpeed;
    d.layer = gameObject().layer();
    return d;
}

void WaterSurface::OnEnable() { RenderSystem::Join(*this); }
void WaterSurface::OnDisable() { RenderSystem::Leave(*this); }
WaterSurface::~WaterSurface() { RenderSystem::Leave(*this); }

} // namespace fen
