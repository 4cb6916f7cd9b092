/*
 * Ties the display to its player and runs its timed effects. AwakeHUD wakes the three records,
 * stores the resting pose of the swaying group, looks up the player's components and hands itself
 * to the player. From then on pain and hit calls each restart a named routine that tints an image
 * and fades it over later frames, while OnFrame eases the swaying group toward the head bob's
 * offsets. PlayerDie stops both routines and leaves the pain screen lit.
 */
#include "kit/hud/HudElements.h"

#include "kit/damage/PlayerCharacter.h"
#include "kit/player/CameraHeadBob.h"
#include "kit/utils/GameSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Korvane {

namespace {

// Each name serves both to register the routine's method and to start and stop it, so the uses
// must stay the same string.
constexpr const char* kClearPainScreen = "ClearPainScreen";
constexpr const char* kClearDamageIndicator = "ClearDamageIndicator";
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.01745329f;

void Tint(const fen::Handle<fen::Image>& image, const fen::Color& c) {
    if (fen::Image* img = image.Get())
        img->color = c;
}

} // namespace

void HudElements::Reflect(fen::TypeBuilder<HudElements>& t) {
    t.Field("m_HealthBar", &HudElements::m_HealthBar)
        .Field("m_Crosshair", &HudElements::m_Crosshair)
        .Field("m_WeaponInformer", &HudElements::m_WeaponInformer)
        .Field("m_RotationElements", &HudElements::m_RotationElements);
    t.Method("SetActive", &HudElements::SetActive)
        .Method("ShowPainScreen", &HudElements::ShowPainScreen)
        .Method("ShowDamegeIndicator", &HudElements::ShowDamegeIndicator)
        .Method("PlayerDie", &HudElements::PlayerDie)
        .Method(kClearPainScreen, &HudElements::ClearPainScreen)
        .Method(kClearDamageIndicator, &HudElements::ClearDamageIndicator);
}

CameraHeadBob* HudElements::headBob() const { return m_HeadBob.Get(); }

PlayerCharacter* HudElements::player() const { return m_Player.Get(); }

void HudElements::AwakeHUD(fen::GameObject* owner) {
    fen::Camera* camera = gameObject().GetComponentInChildren<fen::Camera>();
    // Found before the SetActive call below, which shows or hides the HUD through this object.
    m_CameraObj = camera ? &camera->gameObject() : nullptr;
    m_HealthBar.AwakeBar();
    m_Crosshair.AwakeCrosshair(*this);
    m_WeaponInformer.AwakeInformer();
    if (fen::Transform* group = m_RotationElements.Get()) {
        // The sway measures its offsets from this pose, so it is taken before m_Awake lets the
        // first sway move the group.
        m_NativePosition = group->localPosition();
        m_NativeRotation = group->localEulerAngles();
    }
    m_Awake = true;
    SetActive(GameSettings::ShowHud());
    m_Owner = owner;
    m_HeadBob = owner ? owner->GetComponent<CameraHeadBob>() : nullptr;
    m_Player = owner ? owner->GetComponent<PlayerCharacter>() : nullptr;
    // Comes last, so the player receives a HUD whose parts are already awake.
    if (PlayerCharacter* p = m_Player.Get())
        p->SetHud(this);
}

// The flag is kept apart from the camera object, so isActive(), which the crosshair checks before
// moving its lines, answers even without a camera.
void HudElements::SetActive(bool value) {
    m_IsActive = value;
    if (fen::GameObject* cam = m_CameraObj.Get())
        cam->SetActive(value);
}

// False also when there is no player, so neither effect starts before the wake-up or after death.
bool HudElements::PlayerAlive() const {
    const PlayerCharacter* p = m_Player.Get();
    return p && p->isAlive();
}

void HudElements::ShowPainScreen() {
    if (!PlayerAlive())
        return;
    // A new hit replaces the running routine; two at once would write different alphas to the same
    // images. The pointer has to be cleared here because a routine without a damage source never
    // touches it, and an earlier hit's pointer would stay lit.
    StopRoutine(kClearPainScreen);
    const fen::Color clear(0.0f, 0.0f, 0.0f, 0.0f);
    Tint(m_HealthBar.painScreen, clear);
    Tint(m_HealthBar.painPointer, clear);
    StartRoutine(ClearPainScreen(), kClearPainScreen);
}

void HudElements::ShowDamegeIndicator() {
    if (!PlayerAlive())
        return;
    StopRoutine(kClearDamageIndicator);
    Tint(m_Crosshair.damageIndicator, fen::Color(0.0f, 0.0f, 0.0f, 0.0f));
    StartRoutine(ClearDamageIndicator(), kClearDamageIndicator);
}

void HudElements::PlayerDie() {
    // Stopped before the tint below, or a running fade would go on lowering the pain screen's
    // alpha after death.
    StopRoutine(kClearPainScreen);
    StopRoutine(kClearDamageIndicator);
    Tint(m_HealthBar.painScreen, m_HealthBar.painColor);
    m_Crosshair.SetActive(ECrosshair::EView::OFF);
    m_Crosshair.SetColor(ECrosshair::EColor::Normal);
    m_WeaponInformer.SetActive(false);
    m_HealthBar.SetActive(false);
}

fen::Routine HudElements::ClearPainScreen() {
    fen::Color c = m_HealthBar.painColor;
    Tint(m_HealthBar.painScreen, c);
    // Without a source (a fall) there is no direction to show: the pointer stays clear
    // through the fade too, instead of fading in wherever it last pointed.
    const bool pointed = m_HealthBar.damageTargetPosition != glm::vec3(0.0f);
    // Decided and placed once per run: the pointer keeps its place on the screen while the player
    // turns during the hold and the fade.
    if (pointed) {
        Tint(m_HealthBar.painPointer, c);
        PlacePainPointer();
    }
    float waited = 0.0f;
    while (waited < m_HealthBar.painClearDelay) {
        co_await fen::NextFrame{};
        waited += fen::Time::deltaTime();
    }
    // Alpha drops by 1 per second, so a pain colour with alpha 1 and the default 1.75 second hold
    // last about 2.75 seconds in all.
    while (c.a > 0.0f) {
        Tint(m_HealthBar.painScreen, c);
        if (pointed)
            Tint(m_HealthBar.painPointer, c);
        co_await fen::NextFrame{};
        c.a -= fen::Time::deltaTime();
    }
}

void HudElements::PlacePainPointer() {
    fen::Image* pointer = m_HealthBar.painPointer.Get();
    fen::GameObject* owner = m_Owner.Get();
    if (!pointer || !owner)
        return;
    const fen::Transform& body = m_Player ? m_Player->transform() : owner->transform();
    const glm::vec3 p = body.position();
    const glm::vec3& t = m_HealthBar.damageTargetPosition;
    // The bearing runs from the source to the player, and the 270 degrees and the player's yaw
    // turn it into a screen angle. With the player at the origin facing +z and the source at (0,
    // 0, 10), a is 180 degrees and theta -90, giving (0, 175): straight ahead is the top. A source
    // at (10, 0, 0) gives theta -360 and (175, 0), the right side.
    const float a = std::atan2(p.x - t.x, p.z - t.z);
    const float theta = (a * kRadToDeg - 270.0f - body.eulerAngles().y) * kDegToRad;
    const float x = m_HealthBar.pointerDistance * std::cos(theta);
    const float y = -m_HealthBar.pointerDistance * std::sin(theta);
    if (auto* rt = pointer->gameObject().GetComponent<fen::RectTransform>())
        rt->anchoredPosition = {x, y};
    // Turns the image to face outward from the centre: 0 degrees at the top, -90 at the right.
    pointer->transform().localRotation(fen::Rot::Euler(0.0f, 0.0f, std::atan2(y, x) * kRadToDeg - 90.0f));
}

fen::Routine HudElements::ClearDamageIndicator() {
    fen::Color c = m_Crosshair.onDamageColor;
    Tint(m_Crosshair.damageIndicator, c);
    // No hold here: the fade starts at once, and the default alpha of 168/255 lasts about 0.66
    // seconds.
    while (c.a > 0.0f) {
        Tint(m_Crosshair.damageIndicator, c);
        co_await fen::NextFrame{};
        c.a -= fen::Time::deltaTime();
    }
}

void HudElements::OnFrame() {
    if (m_Awake)
        Sway();
}

void HudElements::Sway() {
    fen::Transform* group = m_RotationElements.Get();
    if (!group)
        return;
    // Without a head bob all offsets are zero, and the group eases back to its resting pose.
    const CameraHeadBob* bob = m_HeadBob.Get();
    const float xPos = bob ? bob->xPos() : 0.0f, yPos = bob ? bob->yPos() : 0.0f;
    const float xTilt = bob ? bob->xTilt() : 0.0f, yTilt = bob ? bob->yTilt() : 0.0f;
    // The share of the remaining way covered this frame: 0.25 at 60 frames per second. It is
    // capped at 1 where used, since a frame longer than 1/15 second would otherwise carry the
    // group past its target.
    const float k = 15.0f * fen::Time::smoothDeltaTime();
    const glm::quat target =
        fen::Rot::Euler(m_NativeRotation.x - 1.25f * xTilt, m_NativeRotation.y + 3.0f * yTilt, m_NativeRotation.z);
    group->localRotation(fen::Rot::Slerp(group->localRotation(), target, std::min(k, 1.0f)));
    // Moves against the bob, scaled up to the group's units: an xPos of 0.02 shifts the target 2
    // units to the left.
    const glm::vec3 aim(m_NativePosition.x - 100.0f * xPos, m_NativePosition.y - 125.0f * yPos, m_NativePosition.z);
    const glm::vec3 at = group->localPosition();
    group->localPosition(at + (aim - at) * std::clamp(k, 0.0f, 1.0f));
}

} // namespace Korvane
