#include "platform/ui/TouchControls.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace fen {

void TouchControls::Reflect(TypeBuilder<TouchControls>& t) {
    t.Field("layout", &TouchControls::layout).Field("hideUntilTouched", &TouchControls::hideUntilTouched);
}

void TouchControls::OnCreate() {
    // A canvas above would lay the controls out in its own units, not in dp, and their
    // own canvas would never be placed on the screen.
    if (Transform* parent = transform().parent(); parent && parent->gameObject().GetComponentInParent<Canvas>())
        Log::Error("Touch controls must not be inside another canvas; make them a root object: " + name());
    if (!GetComponent<Canvas>()) {
        auto* canvas = gameObject().AddComponent<Canvas>();
        canvas->scaleMode = EScaleMode::ConstantPhysicalSize;
        // Above the player's HUD and the scene's own canvases (order 0 and below), under the
        // game's panels (the hunt's results at 10, the pause menu at 20): a results panel or
        // a paused game is not covered by the fire button.
        canvas->sortOrder = 5;
    }
    auto data = Resources::LoadData(layout);
    if (!data) {
        Log::Error("Touch controls: layout \"" + layout + "\" not found");
        return;
    }
    TouchControlsData parsed = ParseTouchControls(*data);
    if (!parsed.error.empty()) {
        Log::Error("Touch controls: " + layout + ": " + parsed.error);
        return;
    }
    m_Tracker.SetControls(std::move(parsed.controls));
    m_Placements.resize(m_Tracker.controls().size());
    m_Loaded = true;
    if (InputSystem* input = InputSystem::Current())
        m_Tracker.DeclareNames(input->state());
    Build();
    // A player whose last input was a finger (the menu tapped through on a phone) has them
    // from the first frame; others get them at their first touch.
    const InputSystem* in = InputSystem::Current();
    Show(!hideUntilTouched || (in && in->state().lastDevice() == EInputDevice::Touch));
}

void TouchControls::Build() {
    Engine* engine = gameObject().engine();
    if (!engine)
        return;
    for (const TouchControlDef& def : m_Tracker.controls()) {
        GameObject* go = engine->CreateObject(def.name, &transform());
        go->AddComponent<RectTransform>()->geometry(def.rect);
        auto* image = go->AddComponent<Image>();
        image->sprite = def.sprite;
        // Keeps the image out of UiSystem::HitTest. The tracker finds the finger's control from
        // the placements instead.
        image->raycastTarget = false;
        image->color = def.kind == ETouchControlKind::Drag ? Color::clear : Color(1.0f, 1.0f, 1.0f, 0.35f);
        m_Visuals.emplace_back(go);
        Handle<RectTransform> knob;
        if (def.kind == ETouchControlKind::Stick) {
            GameObject* k = engine->CreateObject("Knob", &go->transform());
            auto* rt = k->AddComponent<RectTransform>();
            // The shorter side decides, so the knob stays square: a 200 by 160 stick gets a knob
            // of 160 * 0.45 = 72 units.
            const float side = std::min(def.rect.sizeDelta.x, def.rect.sizeDelta.y) * 0.45f;
            rt->sizeDelta = glm::vec2(side);
            auto* knobImage = k->AddComponent<Image>();
            knobImage->sprite = def.sprite;
            knobImage->raycastTarget = false;
            knobImage->color = Color(1.0f, 1.0f, 1.0f, 0.6f);
            knob = Handle<RectTransform>(rt);
        }
        // Controls other than sticks push an empty handle, so that m_Knobs[i] still belongs to
        // control i.
        m_Knobs.push_back(knob);
        if (!def.label.empty()) {
            GameObject* l = engine->CreateObject("Label", &go->transform());
            l->AddComponent<RectTransform>()->geometry({{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
            auto* text = l->AddComponent<Text>();
            text->text = def.label;
            text->fontSize = 16.0f;
            text->color = Color(1.0f, 1.0f, 1.0f, 0.8f);
            text->alignment = ETextAnchor::MiddleCenter;
        }
    }
}

void TouchControls::Show(bool shown) {
    m_Shown = shown;
    for (const Handle<GameObject>& h : m_Visuals)
        if (GameObject* go = h.Get())
            if (go->activeSelf() != shown)
                go->SetActive(shown);
}

void TouchControls::OnEnable() {
    if (UiSystem* ui = UiSystem::Ensure(engine()))
        ui->Register(*this);
}

void TouchControls::OnDisable() {
    if (UiSystem* ui = UiSystem::Current())
        ui->Unregister(*this);
    // Track returns early while disabled, so a stick or button held at this moment would otherwise
    // keep feeding its last value.
    if (InputSystem* input = InputSystem::Current())
        m_Tracker.ReleaseAll(input->state());
}

void TouchControls::Track(InputState& input, const EventSystem* events) {
    if (!m_Loaded || !isActiveAndEnabled())
        return;
    const Canvas* canvas = GetComponentInParent<Canvas>();
    if (!canvas)
        return;
    // The frame that shows the controls carries on to the tracker, so the touch that revealed them
    // is not lost.
    if (!m_Shown && input.touchCount() > 0)
        Show(true);
    const auto& controls = m_Tracker.controls();
    // Worked out from the canvas root each frame, so the touch areas follow a change of screen
    // size or scale. UiSystem::InputPhase refreshes the canvases before it calls Track.
    for (size_t i = 0; i < controls.size(); ++i)
        m_Placements[i] = PlaceRect(canvas->rootPlacement(), controls[i].rect, {});
    // Stays empty without an event system; the tracker then has no UI claims to ask about.
    std::function<bool(int)> claimed;
    if (events)
        claimed = [events](int finger) { return events->IsPointerOverUi(finger); };
    m_Tracker.Update(input, m_Placements, canvas->pixelScale(), claimed);

    // The knob follows the thumb, in the stick's own units.
    for (size_t i = 0; i < controls.size(); ++i)
        if (RectTransform* knob = m_Knobs[i].Get()) {
            // Half the shorter side: a 200 by 160 stick has radius 80, so a value of (0.5, -1)
            // puts the knob at (40, -80).
            const float radius = std::min(controls[i].rect.sizeDelta.x, controls[i].rect.sizeDelta.y) * 0.5f;
            knob->anchoredPosition = m_Tracker.state(i).value * radius;
        }
}

} // namespace fen
