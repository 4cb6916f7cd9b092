#pragma once
// The console's aim: keeps the player's view on one duck, leading it by the flight of the
// shot of the gun in hand and holding over its drop, frame by frame until that gun's next
// shot (the duck flies on between the command and the trigger, which in the browser is a
// tap some frames later). It lets go when the duck dies or leaves, and holds still while
// the hunt is paused.
#include "platform/core/Component.h"

class MoveOnPointScript;

class HuntAimFollow : public fen::Behaviour {
public:
    // Turns the view of the player's first-person controller to the duck at once and keeps
    // it there until the next shot; false when the player has no such controller.
    static bool Start(fen::GameObject& player, MoveOnPointScript& duck);

    // Whether a duck is still being followed.
    bool following() const { return m_Duck.Get() != nullptr; }

    void OnFrame() override;

private:
    // Turns the view to where the duck will be when the shot reaches it.
    bool Aim();
    // Every shot the player's weapons have fired.
    int ShotsFired() const;

    fen::Handle<MoveOnPointScript> m_Duck;
    int m_ShotsAtStart = 0;
};
