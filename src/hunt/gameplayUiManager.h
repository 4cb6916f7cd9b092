#pragma once
// The in-level HUD: kill and coin counters (the kill counter holds the win rule, the
// coin counter adds to the stored coins), the pause and result panels, and the exits.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
class Text;
} // namespace fen

class gameplayUiManager : public fen::Behaviour {
public:
    static fen::Handle<gameplayUiManager> instance;

    fen::Handle<fen::GameObject> PausePanel;
    fen::Handle<fen::GameObject> gameWin;
    fen::Handle<fen::GameObject> gameLoos;
    fen::Handle<fen::Text> killCountText;
    fen::Handle<fen::Text> PointCountText;
    fen::Handle<fen::Text> TotalDuckCounterWin;
    fen::Handle<fen::Text> PointCountTextwinpopup;
    fen::Handle<fen::Text> pointsObjectiveWinpopup;
    int killCount = 0;
    int coinCount = 0;

    int KillCount() const { return killCount; }
    void KillCount(int value);
    int CoinCount() const { return coinCount; }
    // Adds the change (not the running total) to the stored coins.
    void CoinCount(int value);

    // The kill target of the level being played; -1 when the selection names no level
    // that can be played (so it can never be won by a target of 0).
    int KillTarget() const;
    // True once the level is won or lost: the result panels are modal, so the hunter's
    // shots and the pause stop while the ducks fly on.
    static bool LevelOver();

    void pausePanel_show();
    void pausePanel_Off();
    void Home_Function();
    void Replay_fun();
    void Selection_Next_panel_open();

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(fen::TypeBuilder<gameplayUiManager>& t);
};
