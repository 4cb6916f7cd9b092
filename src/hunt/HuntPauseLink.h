#pragma once
// Until the kit's pause menu is on the player, the hunt's pause panel stands in for it: the
// panel shows while the player's input manager is paused, and its resume button resumes
// the manager. While a panel of the hunt is up, the pointer is freed to reach its buttons,
// and once the level has a result the player's weapons manager is switched off.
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

    bool m_PanelForPause = false;
};
