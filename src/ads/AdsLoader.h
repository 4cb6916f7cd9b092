#pragma once
// Buttons of any scene bind to these; each forwards to the run's ad facade, so a scene
// needs no reference to it.
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
}

class AdsLoader : public fen::Behaviour {
public:
    void Show_Banner();
    void Hide_Banner();
    void Show_Big_Banner();
    void Hide_Big_Banner();
    void ShowBothInterstitial();
    void ShowAdmobInterstitial();
    void ShowLudraInterstitial();
    void ShowRewardedAd();

    static void Reflect(fen::TypeBuilder<AdsLoader>& t);
};
