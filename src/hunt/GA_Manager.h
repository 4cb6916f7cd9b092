#pragma once
// The analytics facade: one for the whole run, kept across scene loads. Reports the
// start, completion and failure of a numbered mission and free-form design events;
// scenes bind their controls and events to these operations.
#include <string>

#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class GA_Manager : public fen::Behaviour {
public:
    // The one surviving facade.
    static fen::Handle<GA_Manager> instance;

    void TriggerMissionStart(int n);
    void TriggerMissionComplete(int n);
    void TriggerMissionFailed(int n);
    void TriggerDesignEvent(std::string name);

    void OnCreate() override;
    void OnStart() override;

    static void Reflect(fen::TypeBuilder<GA_Manager>& t);

private:
    // A copy from a later scene: it destroys itself and must not start the client.
    bool m_Duplicate = false;
};
