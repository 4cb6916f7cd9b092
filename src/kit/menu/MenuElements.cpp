/*
 * Links the pause menu's controls to the game settings. Enabling the menu fills the controls from
 * the settings; each setter then changes a setting at once and raises m_Changed, and StoreChanges
 * saves them together when the menu is disabled, the game quits or the scene restarts. AwakeMENU
 * should come before SetActive and UnPause, which reach the cursor and the pause through the input
 * manager it hands over.
 */
#include "kit/menu/MenuElements.h"

#include "kit/input/KVNInputManager.h"
#include "kit/utils/GameSettings.h"
#include "kit/utils/StoredPreferences.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Resources.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/services/Application.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

#include <filesystem>

namespace Korvane {

void MenuElements::Reflect(fen::TypeBuilder<MenuElements>& t) {
    t.Field("lookSens", &MenuElements::lookSens)
        .Field("masterVol", &MenuElements::masterVol)
        .Field("musicVol", &MenuElements::musicVol)
        .Field("SFXVol", &MenuElements::SFXVol)
        .Field("voiceVol", &MenuElements::voiceVol)
        .Field("showHud", &MenuElements::showHud)
        .Field("invLookX", &MenuElements::invLookX)
        .Field("invLookY", &MenuElements::invLookY)
        .Field("firstPanel", &MenuElements::firstPanel)
        .Field("gameplayPanel", &MenuElements::gameplayPanel)
        .Field("audioPanel", &MenuElements::audioPanel);
    t.Method("SetActive", &MenuElements::SetActive)
        .Method("SetHudIsOn", &MenuElements::SetHudIsOn)
        .Method("SetInvLookXIsOn", &MenuElements::SetInvLookXIsOn)
        .Method("SetInvLookYIsOn", &MenuElements::SetInvLookYIsOn)
        .Method("SetLookSens", &MenuElements::SetLookSens)
        .Method("SetMasterVolume", &MenuElements::SetMasterVolume)
        .Method("SetMusicVolume", &MenuElements::SetMusicVolume)
        .Method("SetSFXVolume", &MenuElements::SetSFXVolume)
        .Method("SetVoiceVolume", &MenuElements::SetVoiceVolume)
        .Method("UnPause", &MenuElements::UnPause)
        .Method("QuitGame", &MenuElements::QuitGame)
        .Method("StartReloadScene", &MenuElements::StartReloadScene);
}

// Held through a handle, so the users below test it on every call and cope with a manager that was
// never given or has since been destroyed.
void MenuElements::AwakeMENU(KVNInputManager* input) { m_Input = input; }

KVNInputManager* MenuElements::input() const { return m_Input.Get(); }

// Showing the menu frees the cursor and hiding it locks the cursor again. Without an input manager
// only the visibility changes.
void MenuElements::SetActive(bool value) {
    if (KVNInputManager* input = m_Input.Get()) {
        if (value)
            input->UnblockCursor();
        else
            input->BlockCursor();
    }
    gameObject().SetActive(value);
}

void MenuElements::OnStart() {
    // Only the panel that is not first gets hidden; the other is not switched on here and keeps
    // the state it has. Any value other than Audio hides the audio panel.
    fen::GameObject* hidden = firstPanel == EFirstPanel::Audio ? gameplayPanel.Get() : audioPanel.Get();
    if (hidden)
        hidden->SetActive(false);
}

void MenuElements::OnEnable() {
    // Runs at each enabling during play, so the controls also pick up settings changed elsewhere
    // while the menu was closed.
    if (fen::Application::isPlaying())
        RefreshControls();
}

void MenuElements::RefreshControls() {
    // Without notifying: the handlers would only write back what was just read.
    const std::pair<fen::Handle<fen::Toggle>*, bool> toggles[] = {
        {&showHud, GameSettings::ShowHud()},
        {&invLookX, GameSettings::InvertLookX()},
        {&invLookY, GameSettings::InvertLookY()},
    };
    // A notifying call would also raise m_Changed through the setters, so merely opening the menu
    // would lead to a save. Controls that are not assigned are skipped.
    for (const auto& [toggle, on] : toggles)
        if (fen::Toggle* t = toggle->Get())
            t->SetIsOnWithoutNotify(on);
    const std::pair<fen::Handle<fen::Slider>*, float> sliders[] = {
        {&lookSens, GameSettings::LookSensitivity()}, {&masterVol, GameSettings::MasterVolume()},
        {&musicVol, GameSettings::MusicVolume()},     {&SFXVol, GameSettings::SFXVolume()},
        {&voiceVol, GameSettings::VoiceVolume()},
    };
    for (const auto& [slider, v] : sliders)
        if (fen::Slider* s = slider->Get())
            s->SetValueWithoutNotify(v);
}

// Each change applies at once; it is stored when the menu closes (a slider drag would
// otherwise write the stored settings every frame).
void MenuElements::SetHudIsOn(bool value) {
    GameSettings::ShowHud(value);
    // The flag records that a setter ran, not that the value differs, so setting the same value
    // again still causes a save.
    m_Changed = true;
}
void MenuElements::SetInvLookXIsOn(bool value) {
    GameSettings::InvertLookX(value);
    m_Changed = true;
}
void MenuElements::SetInvLookYIsOn(bool value) {
    GameSettings::InvertLookY(value);
    m_Changed = true;
}
void MenuElements::SetLookSens(float value) {
    GameSettings::LookSensitivity(value);
    m_Changed = true;
}
void MenuElements::SetMasterVolume(float value) {
    GameSettings::MasterVolume(value);
    m_Changed = true;
}
void MenuElements::SetMusicVolume(float value) {
    GameSettings::MusicVolume(value);
    m_Changed = true;
}
void MenuElements::SetSFXVolume(float value) {
    GameSettings::SFXVolume(value);
    m_Changed = true;
}
void MenuElements::SetVoiceVolume(float value) {
    GameSettings::VoiceVolume(value);
    m_Changed = true;
}

void MenuElements::StoreChanges() {
    // Lets several closing paths call this freely: after QuitGame has saved, a following OnDisable
    // finds the flag down and does not write again.
    if (!m_Changed)
        return;
    m_Changed = false;
    StoredPreferences::Save(GameSettings::instance());
}

void MenuElements::OnDisable() { StoreChanges(); }

// Resuming goes through the input manager, which owns the pause state, instead of hiding the menu
// directly. Pause is a toggle, so this resumes only when the game is paused.
void MenuElements::UnPause() {
    if (KVNInputManager* input = m_Input.Get())
        input->Pause();
    else
        fen::Log::Error("Pause menu has no input manager to resume in: " + name());
}

void MenuElements::QuitGame() {
    // Saved before the quit request, so that the changes do not depend on the menu being disabled
    // during shutdown.
    StoreChanges();
    fen::Application::Quit(engine());
}

void MenuElements::StartReloadScene() {
    // A game without the restart scene keeps running as it was, still paused: running the
    // time again under a menu that stays up would leave the player stuck.
    auto path = fen::Resources::PathOf("scenes", RestartScene, ".json");
    // Taking an error code keeps the file test from throwing; a path that cannot be examined
    // counts as no file and ends in the same error.
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) {
        fen::Log::Error(std::string("Restart scene \"") + RestartScene +
                        "\" is not in the content; nothing restarted in: " + name());
        return;
    }
    // From here on the restart goes ahead: changes are saved while the menu still exists, and time
    // runs at normal speed again before the scene is loaded.
    StoreChanges();
    fen::Log::Normal(std::string("Restarting with scene \"") + RestartScene + "\" from: " + name());
    fen::Time::timeScale(1.0f);
    engine().scenes().LoadScene(RestartScene);
}

} // namespace Korvane
