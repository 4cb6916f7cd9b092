#pragma once
// One pause in the hunt out of two: the player's input manager pauses with the kit's menu
// (preferences, the Pause action), the HUD pauses with its own panel (the II button, the
// menu's Resume, Replay and Home, which call the HUD). Each keeps its own rules; after each
// frame this link makes the one that did not move follow the one that did, so the pause
// shows the kit's menu with the game's buttons however it was begun or ended, and the time
// scale, the menu and the input always agree. The game refuses a pause once the level has
// its result, and the kit's pause is undone then too. While a panel of the hunt is up the
// pointer is freed to reach its buttons, and once the level has a result the player's
// weapons manager is switched off.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}
namespace Korvane {
class KVNInputManager;
}

class HuntPauseLink : public fen::Behaviour {
public:
    fen::Handle<fen::GameObject> player;

    void OnAfterFrame() override;

    static void Reflect(fen::TypeBuilder<HuntPauseLink>& t);

private:
    void FollowPause(Korvane::KVNInputManager& input);

    // What each side showed when last seen, to tell which one moved.
    bool m_KitPaused = false;
    bool m_PanelShown = false;
};
