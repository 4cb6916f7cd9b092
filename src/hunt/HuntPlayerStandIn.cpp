#include "hunt/HuntPlayerStandIn.h"

#include "hunt/GamePlay.h"
#include "hunt/gameplayUiManager.h"
#include "kit/input/InputSettings.h"
#include "kit/input/KVNInputManager.h"
#include "kit/damage/DamageHandler.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/InputState.h"
#include "platform/math/Math.h"
#include "platform/math/Rotation.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

void HuntPlayerStandIn::OnStart() {
    m_Yaw = transform().eulerAngles().y;
    if (fen::Transform* pivot = cameraPivot.Get()) {
        float x = pivot->localEulerAngles().x;
        m_Pitch = x > 180.0f ? x - 360.0f : x;
    }
}

void HuntPlayerStandIn::OnFrame() {
    Korvane::KVNInputManager* input = GetComponent<Korvane::KVNInputManager>();
    if (!input)
        return;
    FollowPause(*input);
    // The pause halts the hunter with everything else.
    if (fen::Time::timeScale() <= 0.0f)
        return;
    if (fen::Transform* target = m_Follow.Get(); target && target->gameObject().activeInHierarchy())
        AimAt(target->position());
    Look(*input);
    // Once won or lost the result panels are modal: the ducks fly on, the hunter's fire stops.
    if (gameplayUiManager::LevelOver())
        return;
    fen::UiSystem* ui = fen::UiSystem::Current();
    if (!ui || !Korvane::InputSettings::GetAction(input->actions.fire, Korvane::EActionEvent::Down))
        return;
    // A locked cursor, a pad or a finger aims at the crosshair; a free pointer aims itself.
    const bool locked = fen::Input::cursorLockState() == fen::ECursorLockMode::Locked;
    const bool pointerAims = !locked && fen::Input::GetMouseButtonDown(0);
    if (!pointerAims) {
        ShootAt(ui->screenSize() * 0.5f, ui->screenSize());
        return;
    }
    // A press on a button is the button's, not a shot.
    if (fen::EventSystem* events = ui->eventSystem(); events && events->IsPointerOverUi(fen::EventSystem::kMousePointer))
        return;
    if (ui->HitTest(fen::Input::mousePosition()))
        return;
    ShootAt(fen::Input::mousePosition(), ui->screenSize());
}

void HuntPlayerStandIn::FollowPause(Korvane::KVNInputManager& input) {
    gameplayUiManager* hud = gameplayUiManager::instance.Get();
    if (!hud)
        return;
    const bool paused = input.gameIsPaused();
    if (paused && !m_PanelForPause) {
        m_PanelForPause = true;
        hud->pausePanel_show();
    } else if (paused && fen::Time::timeScale() > 0.0f) {
        // The panel's resume button ran the time again.
        m_PanelForPause = false;
        input.Pause();
    } else if (!paused && m_PanelForPause) {
        m_PanelForPause = false;
        hud->pausePanel_Off();
    }
    // While a panel of the hunt is up, the pointer must be free to reach its buttons.
    fen::GameObject* pausePanel = hud->PausePanel.Get();
    GamePlay* game = GamePlay::instance.Get();
    const bool over = game && (game->gameState == GameState::WIN || game->gameState == GameState::LOSE);
    if (over || (pausePanel && pausePanel->activeInHierarchy()))
        input.UnblockCursor();
}

void HuntPlayerStandIn::Look(const Korvane::KVNInputManager& input) {
    // A free pointer on the desktop turns the view only while the right button is held,
    // so reaching for a button does not swing the view; pads and fingers always turn it.
    const fen::InputState* state = fen::Input::state();
    const bool pointerDevice = !state || state->lastDevice() == fen::EInputDevice::KeyboardMouse;
    const bool locked = fen::Input::cursorLockState() == fen::ECursorLockMode::Locked;
    if (pointerDevice && !locked && !fen::Input::GetMouseButton(1))
        return;
    const float dx = input.lookHorizontal();
    const float dy = input.lookVertical();
    if (dx == 0.0f && dy == 0.0f)
        return;
    m_Yaw += dx * sensitivity;
    m_Pitch = fen::Math::Clamp(m_Pitch - dy * sensitivity, minPitch, maxPitch);
    transform().rotation(fen::Rot::Euler(0.0f, m_Yaw, 0.0f));
    if (fen::Transform* pivot = cameraPivot.Get())
        pivot->localRotation(fen::Rot::Euler(m_Pitch, 0.0f, 0.0f));
}

void HuntPlayerStandIn::AimAt(const glm::vec3& point) {
    fen::Transform* eye = cameraPivot.Get();
    const glm::vec3 d = point - (eye ? eye->position() : transform().position());
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-4f && std::abs(d.y) < 1e-4f)
        return;
    // Left-handed, +Z forward: yaw turns +Z toward +X, a positive pitch looks down.
    m_Yaw = std::atan2(d.x, d.z) * 57.2957795f;
    m_Pitch = fen::Math::Clamp(-std::atan2(d.y, flat) * 57.2957795f, minPitch, maxPitch);
    transform().rotation(fen::Rot::Euler(0.0f, m_Yaw, 0.0f));
    if (eye)
        eye->localRotation(fen::Rot::Euler(m_Pitch, 0.0f, 0.0f));
}

bool HuntPlayerStandIn::ShootAt(glm::vec2 screen, glm::vec2 screenSize) {
    fen::Transform* eye = cameraPivot.Get();
    if (!eye || screenSize.x <= 0.0f || screenSize.y <= 0.0f)
        return false;
    fen::Camera* camera = eye->gameObject().GetComponent<fen::Camera>();
    const float fov = camera ? camera->fieldOfView : 60.0f;
    const float t = std::tan(fov * 0.5f * 0.01745329f);
    const float x = (screen.x / screenSize.x * 2.0f - 1.0f) * t * screenSize.x / screenSize.y;
    const float y = (screen.y / screenSize.y * 2.0f - 1.0f) * t;
    const glm::vec3 direction = glm::normalize(eye->rotation() * glm::vec3(x, y, 1.0f));
    ++m_ShotsFired;
    m_Follow.Reset();
    if (fen::AudioSource* source = GetComponent<fen::AudioSource>())
        source->PlayOneShot(shotSound);
    fen::RaycastHit hit;
    if (!fen::Physics::Raycast(eye->position(), direction, hit, shotRange, hitMask))
        return false;
    fen::Collider* collider = hit.collider.Get();
    Korvane::DamageHandler* target = collider ? collider->gameObject().GetComponentInParent<Korvane::DamageHandler>() : nullptr;
    if (!target || !target->isAlive())
        return false;
    target->TakeDamage(Korvane::DamageInfo(shotDamage, eye, {}, Korvane::EDamageType::Impact));
    return true;
}

void HuntPlayerStandIn::Reflect(fen::TypeBuilder<HuntPlayerStandIn>& t) {
    t.Field("cameraPivot", &HuntPlayerStandIn::cameraPivot);
    t.Field("sensitivity", &HuntPlayerStandIn::sensitivity);
    t.Field("minPitch", &HuntPlayerStandIn::minPitch);
    t.Field("maxPitch", &HuntPlayerStandIn::maxPitch);
    t.Field("shotDamage", &HuntPlayerStandIn::shotDamage);
    t.Field("shotRange", &HuntPlayerStandIn::shotRange);
    t.Field("hitMask", &HuntPlayerStandIn::hitMask);
    t.Field("shotSound", &HuntPlayerStandIn::shotSound);
}
