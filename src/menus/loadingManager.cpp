/*
 * Runs a loading panel as a countdown: OnEnable resets the clock, and OnFrame adds frame time
 * until LoadingTime is reached, then swaps panels or starts a scene load. The wait is purely timed
 * and does not measure loading progress. Setting isLoading ends the run, and OnEnable clears it
 * for the next one.
 */
#include "menus/loadingManager.h"

#include "ads/AdsManager.h"
#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scenes.h"
#include "platform/core/Time.h"
#include "platform/ui/Slider.h"

void loadingManager::OnEnable() {
    CurrentTime = 0.0f;
    isLoading = false;
    Invoke("showInterstial", 1.0f);
}

void loadingManager::OnFrame() {
    if (isLoading)
        return;
    if (fen::Slider* slider = loadingSlider.Get())
        // A panel without a duration shows an empty bar rather than 0 / 0.
        slider->value(LoadingTime > 0.0f ? CurrentTime / LoadingTime : 0.0f);
    // Time is added after the bar is set, so with LoadingTime 4 and CurrentTime 1 the bar shows
    // 0.25, and a duration of zero finishes on the first frame.
    CurrentTime += fen::Time::deltaTime();
    if (CurrentTime < LoadingTime)
        return;
    if (IsNextPanel) {
        if (fen::GameObject* next = NextPanal.Get())
            next->SetActive(true);
        if (fen::GameObject* previous = PreviousPanal.Get())
            previous->SetActive(false);
        gameObject().SetActive(false);
    } else {
        engine().scenes().LoadSceneAsync(SceneNameOf(NextScen));
    }
    // The scene load is asynchronous, so frames may keep coming; this stops them from requesting
    // it again.
    isLoading = true;
}

void loadingManager::showInterstial() {
    if (!showAd_int)
        return;
    if (AdsManager* ads = AdsManager::instance.Get())
        ads->ShowBothInterstitial();
    else
        fen::Log::Error("No ad facade for the loading interstitial in: " + name());
}

void loadingManager::Reflect(fen::TypeBuilder<loadingManager>& t) {
    t.Field("LoadingTime", &loadingManager::LoadingTime);
    t.Field("CurrentTime", &loadingManager::CurrentTime);
    t.Field("loadingSlider", &loadingManager::loadingSlider);
    t.Field("NextScen", &loadingManager::NextScen);
    t.Field("IsNextPanel", &loadingManager::IsNextPanel);
    t.Field("NextPanal", &loadingManager::NextPanal);
    t.Field("PreviousPanal", &loadingManager::PreviousPanal);
    t.Field("showAd_int", &loadingManager::showAd_int);
    t.Field("isLoading", &loadingManager::isLoading);
    t.Method("showInterstial", &loadingManager::showInterstial);
}
