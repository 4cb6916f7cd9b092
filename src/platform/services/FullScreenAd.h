#pragma once
// The one full-screen ad on screen, shared by both ad SDK stand-ins. In the windowed game
// an overlay draws it and closes it through its close button; headless (and in tests)
// it closes itself after its duration. Game input is held back while it shows, and the
// ad SDKs' frame system holds the game's simulation (Engine::simulationHeld).
// Main thread only.
#include <functional>
#include <string>

namespace fen {

enum class EAdKind { Interstitial, Rewarded };

struct FullScreenAdView {
    bool showing = false;
    std::string network;
    std::string unitId;
    EAdKind kind = EAdKind::Interstitial;
    double elapsed = 0.0;
    double duration = 0.0;
    bool closeButtonVisible = false;
};

namespace FullScreenAd {

// Called once when the ad goes away; watchedToEnd when it ran its whole duration.
using ClosedHandler = std::function<void(bool watchedToEnd)>;

// False when another ad is already on screen.
bool Begin(std::string network, std::string unitId, EAdKind kind, double duration, double closeButtonDelay,
           ClosedHandler onClosed, std::function<void()> onClicked = {});
bool IsShowing();
FullScreenAdView Current();

// The overlay's close button: does nothing until the button is visible.
void Close();
// A click on the ad itself.
void Click();

// Advances the shown ad by dt real seconds (the SDK runtime's pump calls it).
void Advance(double dt);
// Headless runs and tests close ads by themselves after their duration.
void SetSelfClosing(bool selfClosing);
bool selfClosing();
// Without a window nobody can press the close button, so ads close by themselves too.
// The ad overlay reports this every frame.
void SetHasWindow(bool hasWindow);

// Full-screen ads begun since the last reset (for the run report).
int shownCount();

// Takes the ad off the screen without telling anyone (runtime reset).
void Reset();

} // namespace FullScreenAd

} // namespace fen
