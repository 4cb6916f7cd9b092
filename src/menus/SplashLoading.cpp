/*
 * Waits 3 seconds through an Invoke on the registered name StartLoading, then loads the scene that
 * SceneNameOf gives for MainManue.
 */
#include "menus/SplashLoading.h"

#include "menus/all_Scen.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scenes.h"

void SplashLoading::OnStart() { Invoke("StartLoading", 3.0f); }

void SplashLoading::StartLoading() { engine().scenes().LoadScene(SceneNameOf(all_Scen::MainManue)); }

void SplashLoading::Reflect(fen::TypeBuilder<SplashLoading>& t) {
    t.Method("StartLoading", &SplashLoading::StartLoading);
}
