#pragma once
// Holds whether the level runs, is won or is lost, and reacts to the two ends: the win
// unlocks the next level and shows the win panel, the loss shows the lose panel.
#include "hunt/GameState.h"
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class GamePlay : public fen::Behaviour {
public:
    static fen::Handle<GamePlay> instance;

    GameState gameState = GameState::START;

    GameState currentGameState() const { return gameState; }
    // A result, once reached, stays: WIN after LOSE (or LOSE after WIN) changes nothing.
    void currentGameState(GameState value);

    fen::Routine OnGameWin();
    fen::Routine OnGameLose();

    void OnCreate() override;

    static void Reflect(fen::TypeBuilder<GamePlay>& t);
};
