#pragma once
// Tells the surviving analytics facade how the level goes: when it begins, a design event
// naming its area, then the start of the mission numbered by the level's index in that
// area; then, once, its completion at a win or its failure at a loss. Sits in the
// hunting scene; without a facade, or for a selection that cannot be played, it stays quiet.
#include "platform/core/Component.h"

#include <string>

namespace fen {
template <class T> class TypeBuilder;
}

class HuntAnalyticsRelay : public fen::Behaviour {
public:
    // "area" followed by the area's index: the design event sent as a level begins.
    static std::string AreaEventName(int area);

    void OnStart() override;
    void OnFrame() override;

    static void Reflect(fen::TypeBuilder<HuntAnalyticsRelay>& t);

private:
    // The level's index in its area, -1 when no mission began.
    int m_Mission = -1;
    bool m_Reported = false;
};
