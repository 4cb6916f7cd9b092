#pragma once
// The kit's pause menu: toggles and sliders bound to the game settings, a resume, a quit
// and a restart button, on a gameplay panel and an audio panel. The input manager makes
// it from a template, shows it while paused and hides it otherwise.
#include "platform/core/Component.h"

#include <cstdint>

namespace fen {
template <class T> class TypeBuilder;
class Slider;
class Toggle;
} // namespace fen

namespace Korvane {

class KVNInputManager;

enum class EFirstPanel : std::int32_t { Gameplay = 0, Audio = 1 };

class MenuElements : public fen::Behaviour {
public:
    // The scene every restart loads.
    static constexpr const char* RestartScene = "Scene";

    fen::Handle<fen::Slider> lookSens, masterVol, musicVol, SFXVol, voiceVol;
    fen::Handle<fen::Toggle> showHud, invLookX, invLookY;
    EFirstPanel firstPanel = EFirstPanel::Gameplay;
    fen::Handle<fen::GameObject> gameplayPanel, audioPanel;

    static void Reflect(fen::TypeBuilder<MenuElements>& t);

    void AwakeMENU(KVNInputManager* input);
    KVNInputManager* input() const;
    void SetActive(bool value);

    void SetHudIsOn(bool value);
    void SetInvLookXIsOn(bool value);
    void SetInvLookYIsOn(bool value);
    void SetLookSens(float value);
    void SetMasterVolume(float value);
    void SetMusicVolume(float value);
    void SetSFXVolume(float value);
    void SetVoiceVolume(float value);
    void UnPause();
    void QuitGame();
    void StartReloadScene();

    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void StoreChanges();
    // Shows the stored preferences, not whatever the controls held before.
    void RefreshControls();

    fen::Handle<KVNInputManager> m_Input;
    bool m_Changed = false;
};

} // namespace Korvane
