#pragma once
// A timed loading panel: fills its bar over LoadingTime, may ask for an interstitial one
// second in, then loads the next scene or swaps two panels of this scene.
#include "menus/all_Scen.h"
#include "platform/core/Component.h"

namespace fen {
template <class T> class TypeBuilder;
class Slider;
} // namespace fen

class loadingManager : public fen::Behaviour {
public:
    float LoadingTime = 0.0f;
    float CurrentTime = 0.0f;
    fen::Handle<fen::Slider> loadingSlider;
    all_Scen NextScen = all_Scen::splash;
    bool IsNextPanel = false;
    fen::Handle<fen::GameObject> NextPanal;
    fen::Handle<fen::GameObject> PreviousPanal;
    bool showAd_int = false;
    bool isLoading = false;

    void OnEnable() override;
    void OnFrame() override;
    void showInterstial();

    static void Reflect(fen::TypeBuilder<loadingManager>& t);
};
