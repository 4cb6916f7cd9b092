/*
 * Holds a single full-screen ad in one shared state and moves it from Begin to closing. Begin
 * fills the state, Advance adds time and reveals the close button, and the ad ends either through
 * Close or by itself in Advance. Both ways go through Finish, which tells the owner whether the ad
 * ran its whole duration.
 */
#include "platform/services/FullScreenAd.h"

#include <cstdlib>

#include "platform/services/Application.h"

namespace fen {

namespace {

struct State {
    FullScreenAdView view;
    double closeButtonDelay = 0.0;
    FullScreenAd::ClosedHandler onClosed;
    std::function<void()> onClicked;
    // Tests run with FENLOW_TEST set; headless runs close ads by themselves as well.
    bool selfClosing = std::getenv("FENLOW_TEST") != nullptr;
    bool hasWindow = true;
    int shown = 0;
};

State& S() {
    static State state;
    return state;
}

// The handler is taken out and the state cleared before the call, so a handler may start the next
// ad with Begin. With a duration of 5, closing at elapsed 3 reports false and at 5 reports true.
void Finish() {
    State& s = S();
    bool watched = s.view.elapsed >= s.view.duration;
    FullScreenAd::ClosedHandler handler = std::move(s.onClosed);
    s.view = FullScreenAdView{};
    s.onClosed = nullptr;
    s.onClicked = nullptr;
    if (handler)
        handler(watched);
}

} // namespace

namespace FullScreenAd {

bool Begin(std::string network, std::string unitId, EAdKind kind, double duration, double closeButtonDelay,
           ClosedHandler onClosed, std::function<void()> onClicked) {
    State& s = S();
    if (s.view.showing)
        return false;
    s.view.showing = true;
    s.view.network = std::move(network);
    s.view.unitId = std::move(unitId);
    s.view.kind = kind;
    s.view.elapsed = 0.0;
    s.view.duration = duration;
    // Without a delay the button is there at once, not only after the first Advance.
    s.view.closeButtonVisible = closeButtonDelay <= 0.0;
    s.closeButtonDelay = closeButtonDelay;
    s.onClosed = std::move(onClosed);
    s.onClicked = std::move(onClicked);
    ++s.shown;
    return true;
}

bool IsShowing() { return S().view.showing; }

FullScreenAdView Current() { return S().view; }

void Close() {
    if (S().view.showing && S().view.closeButtonVisible)
        Finish();
}

void Click() {
    if (S().view.showing && S().onClicked)
        S().onClicked();
}

void Advance(double dt) {
    State& s = S();
    if (!s.view.showing)
        return;
    s.view.elapsed += dt;
    if (s.view.elapsed >= s.closeButtonDelay)
        s.view.closeButtonVisible = true;
    // With a window and no self-closing, the ad stays up past its duration until Close.
    if ((s.selfClosing || !s.hasWindow || Application::headless()) && s.view.elapsed >= s.view.duration)
        Finish();
}

void SetSelfClosing(bool selfClosing) { S().selfClosing = selfClosing; }

bool selfClosing() { return S().selfClosing; }

void SetHasWindow(bool hasWindow) { S().hasWindow = hasWindow; }

int shownCount() { return S().shown; }

// The self-closing choice survives a reset.
void Reset() {
    State& s = S();
    s.hasWindow = true;
    s.shown = 0;
    s.view = FullScreenAdView{};
    s.onClosed = nullptr;
    s.onClicked = nullptr;
}

} // namespace FullScreenAd

} // namespace fen
