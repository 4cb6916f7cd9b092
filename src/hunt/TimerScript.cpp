/*
 * Counts the level time down and declares the loss when it runs out. Enabling the component
 * refills the clock from startTime, and frames only consume it while GamePlay is in the PLAYING
 * state.
 */
#include "hunt/TimerScript.h"

#include "hunt/GamePlay.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

#include <cmath>
#include <cstdio>

void TimerScript::OnEnable() { ResetTimer(); }

void TimerScript::ResetTimer() { remainingTime = static_cast<float>(startTime); }

void TimerScript::OnFrame() {
    GamePlay* game = GamePlay::instance.Get();
    if (!game || game->gameState != GameState::PLAYING)
        return;
    remainingTime -= fen::Time::deltaTime();
    mints = static_cast<int>(std::floor(remainingTime / 60.0f));
    // 90.5 s left gives 1 minute and 30 whole seconds, shown as "01:30".
    seconds = static_cast<int>(std::floor(std::fmod(remainingTime, 60.0f)));
    fen::Text* text = displayText.Get();
    if (text) {
        // "{0:00}:{1:00}": each number at least two digits.
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%02d:%02d", mints, seconds);
        // Assigning the short text reuses the string's own storage: no allocation per frame.
        text->text.assign(buffer);
    }
    // The last step usually lands below zero, where floor makes both numbers -1, so the text is
    // overwritten before the loss is announced.
    if (remainingTime <= 0.0f) {
        if (text)
            text->text.assign("00:00");
        game->currentGameState(GameState::LOSE);
    }
}

void TimerScript::Reflect(fen::TypeBuilder<TimerScript>& t) {
    t.Field("startTime", &TimerScript::startTime);
    t.Field("remainingTime", &TimerScript::remainingTime);
    t.Field("displayText", &TimerScript::displayText);
    t.Field("mints", &TimerScript::mints);
    t.Field("seconds", &TimerScript::seconds);
    t.Method("ResetTimer", &TimerScript::ResetTimer);
}
