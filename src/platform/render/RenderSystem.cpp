/*
 * Turns the enabled render components into a frame description and hands it to a backend, once per
 * engine frame or on request. Components join and leave typed lists as they enable and disable;
 * gathering walks these lists, then sorts the UI's visuals into one overlay list and one list per
 * camera. With the null backend, frames are gathered in full only once somebody asks for
 * statistics or the frame; until then only assets are looked up. Screenshots read the pixels of
 * the last drawn frame, so they need a backend that keeps them.
 */
#include "platform/render/RenderSystem.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/HeadlessGlContext.h"
#include "platform/render/ImageIO.h"
#include "platform/render/Light.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/TerrainRenderer.h"
#include "platform/render/WaterSurface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <type_traits>

namespace fen {

namespace {

glm::vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

// Relies on the anchors being numbered row by row, three to a row, in the same order as the two
// alignment enums: value 5 gives horizontal 2 and vertical 1.
void Anchor(ETextAnchor a, ETextAlign& h, ETextVAlign& v) {
    int i = static_cast<int>(a);
    h = static_cast<ETextAlign>(i % 3);
    v = static_cast<ETextVAlign>(i / 3);
}

} // namespace

RenderSystem::RenderSystem() {
    // Installs the null backend, so m_Backend can be used without a null check from here on.
    SetBackend(nullptr);
    // Frames really drawn (GL, on screen or offscreen), so a frame-rate measure can tell
    // drawn frames from simulated ones; left out while nothing draws.
    Report::SetSection("render", [] {
        // Looked up when the report is made rather than captured, so the callback holds no pointer
        // to a system that may be gone.
        const RenderSystem* rs = Current();
        if (!rs || rs->m_Null)
            return nlohmann::json();
        // The UI's screen beside the picture: a UI laid out for another size is stretched over it.
        return nlohmann::json{{"framesDrawn", rs->m_FramesDrawn},
                              {"width", rs->m_Width},
                              {"height", rs->m_Height},
                              {"uiWidth", rs->m_UiScreen.x},
                              {"uiHeight", rs->m_UiScreen.y}};
    });
}

RenderSystem::~RenderSystem() {
    // The GL objects go before their context.
    m_Backend.reset();
    m_Offscreen.reset();
}

RenderSystem* RenderSystem::Current() {
    Engine* e = Engine::Current();
    return e ? e->GetSystem<RenderSystem>() : nullptr;
}

// Adds the system on first use and returns the existing one afterwards, also noting the engine so
// that later lookups need not go through the current one.
RenderSystem& RenderSystem::Ensure(Engine& engine) {
    RenderSystem* s = engine.GetSystem<RenderSystem>();
    if (!s)
        s = engine.AddSystem<RenderSystem>();
    s->m_Engine = &engine;
    return *s;
}

// Returns the live list, not a copy: a component that joins or leaves during a walk changes the
// vector being walked. The first call also collects components that were enabled before this
// system existed.
template <class T> const std::vector<T*>& RenderSystem::Enabled() {
    if (!m_Adopted)
        AdoptExisting(m_Engine ? m_Engine : Engine::Current());
    return std::get<std::vector<T*>>(m_Enabled);
}

template <class T> void RenderSystem::Join(T& component) {
    Engine* engine = component.gameObject().engine();
    RenderSystem* s = engine ? engine->GetSystem<RenderSystem>() : nullptr;
    // Without a render system there is nothing to join; AdoptExisting finds the component if one
    // is added later.
    if (!s)
        return;
    s->m_Engine = engine;
    auto& list = std::get<std::vector<T*>>(s->m_Enabled);
    if (!s->m_Adopted)
        s->AdoptExisting(engine);
    if constexpr (std::is_same_v<T, ParticleSystem>) {
        // Counted once per component, however often it is enabled. The count includes disabled
        // systems, so the list has room for all of them at once: with 5 counted and room for 4 it
        // reserves 10, and enabling pooled effects then does not allocate in the middle of play.
        if (!component.m_Counted) {
            component.m_Counted = true;
            ++s->m_ParticleSystems;
        }
        if (list.capacity() < s->m_ParticleSystems)
            list.reserve(2 * s->m_ParticleSystems);
    }
    // Adoption just above may already have added this component, and a duplicate would be drawn
    // twice.
    if (std::find(list.begin(), list.end(), &component) == list.end())
        list.push_back(&component);
    // The draw items are kept from frame to frame and follow this list, so a change in it must
    // mark them stale.
    if constexpr (std::is_same_v<T, MeshRenderer>)
        s->m_Items.Invalidate();
}

void RenderSystem::Forget(ParticleSystem& component) {
    // The flag makes a second call harmless and skips systems that never joined.
    if (!component.m_Counted)
        return;
    component.m_Counted = false;
    Engine* engine = component.gameObject().engine();
    if (RenderSystem* s = engine ? engine->GetSystem<RenderSystem>() : nullptr; s && s->m_ParticleSystems > 0)
        --s->m_ParticleSystems;
}

// Does nothing to the list when the component is not in it, so a destructor may call it after
// OnDisable already has. The order of the remaining components is kept.
template <class T> void RenderSystem::Leave(T& component) {
    Engine* engine = component.gameObject().engine();
    RenderSystem* s = engine ? engine->GetSystem<RenderSystem>() : nullptr;
    if (!s)
        return;
    auto& list = std::get<std::vector<T*>>(s->m_Enabled);
    list.erase(std::remove(list.begin(), list.end(), &component), list.end());
    if constexpr (std::is_same_v<T, MeshRenderer>)
        s->m_Items.Invalidate();
}

// Fills every list from the scene, once, for components enabled before the system was there to be
// joined.
void RenderSystem::AdoptExisting(Engine* engine) {
    m_Adopted = true;
    if (!engine)
        return;
    const auto adopt = [engine](auto& list) {
        using T = std::remove_pointer_t<typename std::remove_reference_t<decltype(list)>::value_type>;
        // The component type is deduced from the list itself, so a list added to m_Enabled is
        // filled here without further code.
        for (T* c : engine->FindObjectsOfType<T>())
            if (c->isActiveAndEnabled() && std::find(list.begin(), list.end(), c) == list.end())
                list.push_back(c);
    };
    std::apply([&](auto&... lists) { (adopt(lists), ...); }, m_Enabled);
    m_Items.Invalidate();
}

// The template bodies live in this source file, so other files can link only to the types
// instantiated here. A new component type needs its own three lines.
template const std::vector<Camera*>& RenderSystem::Enabled<Camera>();
template void RenderSystem::Join<Camera>(Camera&);
template void RenderSystem::Leave<Camera>(Camera&);
template const std::vector<MeshRenderer*>& RenderSystem::Enabled<MeshRenderer>();
template void RenderSystem::Join<MeshRenderer>(MeshRenderer&);
template void RenderSystem::Leave<MeshRenderer>(MeshRenderer&);
template const std::vector<Light*>& RenderSystem::Enabled<Light>();
template void RenderSystem::Join<Light>(Light&);
template void RenderSystem::Leave<Light>(Light&);
template const std::vector<ParticleSystem*>& RenderSystem::Enabled<ParticleSystem>();
template void RenderSystem::Join<ParticleSystem>(ParticleSystem&);
template void RenderSystem::Leave<ParticleSystem>(ParticleSystem&);
template const std::vector<TerrainRenderer*>& RenderSystem::Enabled<TerrainRenderer>();
template void RenderSystem::Join<TerrainRenderer>(TerrainRenderer&);
template void RenderSystem::Leave<TerrainRenderer>(TerrainRenderer&);
template const std::vector<WaterSurface*>& RenderSystem::Enabled<WaterSurface>();
template void RenderSystem::Join<WaterSurface>(WaterSurface&);
template void RenderSystem::Leave<WaterSurface>(WaterSurface&);
template const std::vector<RenderSettings*>& RenderSystem::Enabled<RenderSettings>();
template void RenderSystem::Join<RenderSettings>(RenderSettings&);
template void RenderSystem::Leave<RenderSettings>(RenderSettings&);

void RenderSystem::SetBackend(std::unique_ptr<IRenderBackend> backend) {
    m_Backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
    // Non-null exactly while the null backend is installed; the planning checks below rely on it.
    // It must be refreshed with each change of backend, or it would point at a destroyed one.
    m_Null = dynamic_cast<NullRenderBackend*>(m_Backend.get());
}

const RenderStats& RenderSystem::stats() {
    // The first request turns planning on and draws a frame at once, so that there are figures to
    // return. Planning then stays on, and later frames are gathered in full.
    if (m_Null && !m_Null->planning) {
        m_Null->planning = true;
        RenderNow();
    }
    return m_Backend->stats();
}

const RenderFrame& RenderSystem::lastFrame() {
    // Called for its side effect: with planning off, m_Frame holds only what the asset lookup put
    // there, with no current items or lights.
    stats();
    return m_Frame;
}

void RenderSystem::SetTargetSize(int width, int height) {
    // At least one pixel a side, which keeps the UI scale above 0.
    m_Width = std::max(width, 1);
    m_Height = std::max(height, 1);
}

// Refills a frame that is reused: clearing the vectors keeps their memory, so a steady scene
// hardly allocates. The mesh items are not cleared here because m_Items keeps them up to date
// itself.
void RenderSystem::Gather(RenderFrame& out) {
    out.cameras.clear();
    out.lights.clear();
    out.particles.clear();
    out.terrains.clear();
    out.waters.clear();
    out.overlay.Clear();
    out.time = Time::time();

    std::vector<Camera*>& cameras = m_Cameras;
    cameras.clear();
    for (Camera* c : Enabled<Camera>())
        if (c->isActiveAndEnabled()) {
            // Both lists grow together, so index i means the same camera in each; GatherUi depends
            // on this.
            cameras.push_back(c);
            out.cameras.push_back(c->View());
        }
    if (&out == &m_Frame) {
        m_Items.Update(Enabled<MeshRenderer>(), out.items);
    } else {
        // Another frame gets a copy; the kept items stay with this system's own frame.
        m_Items.Update(Enabled<MeshRenderer>(), m_Frame.items);
        out.items = m_Frame.items;
    }
    for (Light* l : Enabled<Light>())
        if (l->isActiveAndEnabled())
            out.lights.push_back(l->Data());
    for (ParticleSystem* p : Enabled<ParticleSystem>())
        if (p->isActiveAndEnabled() && p->particleCount() > 0)
            out.particles.push_back(ParticleDraw{&p->emitter(), p->material.asset.get(), p->gameObject().layer()});
    for (TerrainRenderer* t : Enabled<TerrainRenderer>())
        if (t->isActiveAndEnabled() && t->data())
            out.terrains.push_back(t->Draw());
    for (WaterSurface* w : Enabled<WaterSurface>())
        if (w->isActiveAndEnabled())
            out.waters.push_back(w->Draw());

    // Back to the defaults first, or a scene without settings would keep the sky and fog of the
    // previous one.
    out.sky = SkySettings{};
    out.fog = FogSettings{};
    out.ambient = RenderFrame{}.ambient;
    for (RenderSettings* s : Enabled<RenderSettings>()) {
        if (!s->isActiveAndEnabled())
            continue;
        out.sky = SkySettings{Rgb(s->skyTop), Rgb(s->skyHorizon), Rgb(s->skyGround)};
        out.fog = FogSettings{s->fog, Rgb(s->fogColor), s->fogStart, s->fogEnd};
        out.ambient = Rgb(s->ambientLight);
        break;
    }
    GatherUi(out, cameras);
}

// Expects cameras[i] to be the component behind out.cameras[i]. Each visual becomes one command,
// in the order the UI system gives them, so later ones are painted over earlier ones within a
// list.
void RenderSystem::GatherUi(RenderFrame& out, const std::vector<Camera*>& cameras) {
    // The lists are held by pointer because each camera view stores the address of its own;
    // growing the vector does not move them. Spare ones are kept for later frames.
    while (m_CameraUi.size() < cameras.size())
        m_CameraUi.push_back(std::make_unique<UiDrawList>());
    for (size_t i = 0; i < cameras.size(); ++i) {
        m_CameraUi[i]->Clear();
        out.cameras[i].ui = m_CameraUi[i].get();
    }
    UiSystem* ui = m_Engine ? m_Engine->GetSystem<UiSystem>() : UiSystem::Current();
    if (!ui)
        return;
    const std::vector<UiVisual>& visuals = ui->Visuals();
    // At least 1 each way, since the scale below divides by it. A UI laid out at 960 wide on a
    // target of 1920 gets sx = 2.
    glm::vec2 screen = glm::max(ui->screenSize(), glm::vec2(1.0f));
    m_UiScreen = screen;
    float sx = static_cast<float>(m_Width) / screen.x, sy = static_cast<float>(m_Height) / screen.y;
    for (const UiVisual& v : visuals) {
        UiDrawList* list = &out.overlay;
        // A canvas tied to a camera goes to that camera's list, matched by game object. If the
        // camera is not among those drawn this frame, the visual is left out rather than moved to
        // the overlay. A camera canvas with no camera set is drawn in the overlay.
        if (v.canvas && v.canvas->renderMode == ERenderMode::ScreenSpaceCamera &&
            static_cast<bool>(v.canvas->worldCamera.id())) {
            list = nullptr;
            GameObject* camObject = v.canvas->worldCamera.Get();
            for (size_t i = 0; i < cameras.size() && !list; ++i)
                if (&cameras[i]->gameObject() == camObject)
                    list = m_CameraUi[i].get();
            if (!list)
                continue;
        }
        UiCommand c;
        // UI layout counts pixels from the bottom-left; the draw list from the top-left.
        const auto toTarget = [&](glm::vec2 p) { return glm::vec2(p.x * sx, (screen.y - p.y) * sy); };
        const glm::vec2 bottomLeft = v.corners[0], topLeft = v.corners[1], bottomRight = v.corners[3];
        // True for an upright, unmirrored rectangle: the left edge is vertical, the bottom edge
        // horizontal and neither runs backwards. The top in target pixels comes from max.y: with a
        // screen 600 high, max.y = 500 and sy = 2, it is (600 - 500) * 2 = 200.
        if (topLeft.x == bottomLeft.x && bottomRight.y == bottomLeft.y && bottomRight.x >= bottomLeft.x &&
            topLeft.y >= bottomLeft.y) {
            c.rect = {v.screenRect.min.x * sx, (screen.y - v.screenRect.max.y) * sy, v.screenRect.width() * sx,
                      v.screenRect.height() * sy};
        } else {
            // Turned or mirrored: drawn in its own rectangle, then carried onto its corners.
            const glm::vec2 origin = toTarget(topLeft);
            const glm::vec2 across = toTarget(v.corners[2]) - origin, down = toTarget(bottomLeft) - origin;
            const float w = glm::length(across), h = glm::length(down);
            // A visual with no width or height shows nothing, and its axes could not be divided to
            // unit length.
            if (w <= 0.0f || h <= 0.0f)
                continue;
            c.rect = {0.0f, 0.0f, w, h};
            c.turned = true;
            c.origin = origin;
            // The axes have length 1, so a point (x, y) of the rectangle belongs at origin + x *
            // axisX + y * axisY, and (w, 0) lands on the top-right corner.
            c.axisX = across / w;
            c.axisY = down / h;
        }
        c.color = v.color.ToVec4();
        if (v.kind == EUiVisualKind::Text) {
            c.kind = EUiCommand::Text;
            c.text = std::string(v.text);
            c.font = std::string(v.font);
            // Text is scaled by height alone; a target of another shape does not stretch the size.
            c.fontSize = v.fontSizePixels * sy;
            c.wrap = v.wrap;
            Anchor(v.alignment, c.align, c.valign);
        } else {
            c.kind = EUiCommand::Image;
            // With no sprite name the texture stays unset. Otherwise the first use loads it, and a
            // missing one gives the placeholder.
            if (!v.sprite.empty())
                c.texture = RenderAssets::Shared().GetTexture(std::string(v.sprite));
            c.fillAmount = v.fillAmount;
            c.fillReverse = v.fillReverse;
            c.fill = v.fill == EImageFill::Horizontal  ? EUiFill::Horizontal
                     : v.fill == EImageFill::Vertical  ? EUiFill::Vertical
                     : v.fill == EImageFill::Radial360 ? EUiFill::Radial
                                                       : EUiFill::None;
        }
        list->commands.push_back(std::move(c));
    }
}

void RenderSystem::RenderNow() {
    Gather(m_Frame);
    // Runs after the UI is gathered, so what it appends is drawn on top of it.
    if (m_TopOverlay)
        m_TopOverlay(m_Frame.overlay, m_Width, m_Height);
    m_Backend->Render(m_Frame, m_Width, m_Height);
    ++m_FramesDrawn;
    // Offscreen nothing else throttles the driver: without a wait per frame its queue
    // (and the process's memory) grows for as long as frames are drawn.
    if (m_Offscreen)
        m_Backend->Finish();
    m_FrameDrawn = true;
}

void RenderSystem::OnRender() {
    // Cleared each engine frame, so SaveScreenshot can tell whether the current one has been
    // drawn.
    m_FrameDrawn = false;
    if (!m_DrawEveryFrame)
        return;
    if (m_Null && !m_Null->planning) {
        LookUpAssets();
        return;
    }
    RenderNow();
}

void RenderSystem::LookUpAssets() {
    // Nobody reads a frame the null backend does not plan, so the renderers are left
    // alone; what a drawn frame would load on first sight (terrain textures, the UI's
    // images, a missing one reported by name) is still looked up, in the same frame.
    m_Cameras.clear();
    // Filled alongside m_Cameras because GatherUi writes each camera's UI pointer into the view at
    // the same index.
    m_Frame.cameras.clear();
    for (Camera* c : Enabled<Camera>())
        if (c->isActiveAndEnabled()) {
            m_Cameras.push_back(c);
            m_Frame.cameras.push_back(c->View());
        }
    m_Frame.terrains.clear();
    for (TerrainRenderer* t : Enabled<TerrainRenderer>())
        if (t->isActiveAndEnabled() && t->data())
            m_Frame.terrains.push_back(t->Draw());
    m_Frame.overlay.Clear();
    GatherUi(m_Frame, m_Cameras);
}

bool RenderSystem::EnableOffscreen(std::string& error) {
    if (dynamic_cast<GlRenderBackend*>(m_Backend.get()))
        return true;
    // Context and backend are built as locals, so a failure at either step leaves the present
    // backend working. The backend is declared second and so destroyed first, while its context
    // still exists.
    auto context = std::make_unique<HeadlessGlContext>();
    if (!context->Create(error))
        return false;
    auto gl = std::make_unique<GlRenderBackend>();
    if (!gl->Init(error))
        return false;
    // Holding the context here also makes RenderNow wait for the driver after each frame.
    m_Offscreen = std::move(context);
    SetBackend(std::move(gl));
    return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    // With automatic drawing off, a frame is drawn now unless one was already drawn since the last
    // OnRender. Otherwise the pixels of the latest frame are used.
    if (!m_DrawEveryFrame && !m_FrameDrawn)
        RenderNow();
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!m_Backend->ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot " + path + " not written: the " + std::string(m_Backend->name()) +
                   " renderer keeps no pixels");
        return false;
    }
    if (!ImageIO::WritePng(path, w, h, rgba)) {
        Log::Error("Screenshot " + path + " could not be written");
        return false;
    }
    Log::Normal("Screenshot written to " + path);
    return true;
}

bool HeadlessScreenshot(Engine& engine, const std::string& path, int width, int height) {
    RenderSystem& rs = RenderSystem::Ensure(engine);
    std::string error;
    if (!rs.EnableOffscreen(error)) {
        Log::Error("Screenshot " + path + " not written: no offscreen OpenGL (" + error + ")");
        return false;
    }
    // The size must be set before drawing. SaveScreenshot then finds the frame drawn and does not
    // draw a second one.
    rs.SetTargetSize(width, height);
    rs.RenderNow();
    return rs.SaveScreenshot(path);
}

} // namespace fen
