#pragma once
// The splash scene's only behaviour: opens the menu a few seconds after launch.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class SplashLoading : public fen::Behaviour {
public:
    void OnStart() override;
    void StartLoading();

    static void Reflect(fen::TypeBuilder<SplashLoading>& t);
};
