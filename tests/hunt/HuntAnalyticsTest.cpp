/*
 * Checks which analytics events a level queues, from its start to a win, a loss or an early exit.
 * Each case clears the analytics state, chooses an area and level, loads the hunting scene, brings
 * about the end and compares the whole queue in order.
 */
#include "GameFixture.h"

#include "hunt/GA_Manager.h"
#include "hunt/TimerScript.h"
#include "platform/services/AnalyticsClient.h"

#include <vector>

namespace hunt::test {
namespace {

class HuntAnalyticsTest : public GameFixture {
protected:
    HuntAnalyticsTest() { Restart(); }
    ~HuntAnalyticsTest() override { fen::AnalyticsClient::Shutdown(); }
    // The facade handle and the client are static and would outlast a test's engine, so both are
    // cleared; otherwise one case's events would show up in the next.
    void Restart() {
        GA_Manager::instance.Reset();
        fen::AnalyticsClient::Shutdown();
    }
    // "category status name" per queued event, oldest first.
    static std::vector<std::string> Events() {
        // An event without a status gets a dash, so a design event for area 0 reads "design -
        // area0".
        std::vector<std::string> out;
        for (const fen::AnalyticsEvent& e : fen::AnalyticsClient::QueuedEvents())
            out.push_back(e.category + " " + (e.status.empty() ? "-" : e.status) + " " + e.name);
        return out;
    }
    void Lose() {
        // The countdown's last half second, rather than the whole level's minute and a half.
        ASSERT_NE(engine->FindObjectOfType<TimerScript>(), nullptr);
        // One second of play then carries the countdown past zero, so the loss comes from the
        // timer itself.
        engine->FindObjectOfType<TimerScript>()->remainingTime = 0.5f;
        Seconds(1.0f);
    }
};

TEST_F(HuntAnalyticsTest, ALevelReportsItsAreaItsStartAndItsResultOnce) {
    enum class EEnd { Win, Lose, Leave };
    struct Case {
        const char* what;
        bool throughTheSplash;
        int area, level;
        EEnd end;
        std::vector<std::string> events;
    };
    // Mission numbers are the zero-based level index as chosen: level 2 gives mission2_started,
    // then mission2_failed.
    const Case cases[] = {
        {"a win of level 0 in area 0",
         false,
         0,
         0,
         EEnd::Win,
         {"design - area0", "progression Start mission0_started", "progression Complete mission0_completed"}},
        {"a loss of level 2 in area 1",
         false,
         1,
         2,
         EEnd::Lose,
         {"design - area1", "progression Start mission2_started", "progression Fail mission2_failed"}},
        {"after the splash its facade reports, the hunting scene's copy adds nothing",
         true,
         2,
         1,
         EEnd::Win,
         {"design - area2", "progression Start mission1_started", "progression Complete mission1_completed"}},
        {"a level left before its end has begun and nothing more",
         false,
         0,
         1,
         EEnd::Leave,
         {"design - area0", "progression Start mission1_started"}},
        {"no level chosen: nothing begins", false, 0, -1, EEnd::Leave, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Restart();
        // Loading the splash first means a facade already exists when the hunting scene brings its
        // own; a second one reporting would double the events.
        if (c.throughTheSplash) {
            ASSERT_TRUE(engine->scenes().LoadNow("splash"));
            Seconds(0.2f);
        }
        // Chosen before the scene loads, since the level reports its area and start as it begins.
        gameUiManager::currentSelectedArea = c.area;
        gameUiManager::currentSelectedLevel = c.level;
        ASSERT_TRUE(engine->scenes().LoadNow("fenlow"));
        Seconds(0.5f);
        if (c.end == EEnd::Win)
            Do("hunt kill 100");
        if (c.end == EEnd::Lose)
            Lose();
        Seconds(2.0f);
        // Read before the menu replaces the hunt, so a level about to be left still says PLAYING,
        // as does the case with no level chosen.
        EXPECT_EQ(Game()["state"], c.end == EEnd::Win ? "WIN" : c.end == EEnd::Lose ? "LOSE" : "PLAYING");
        if (c.end == EEnd::Leave) {
            ASSERT_TRUE(engine->scenes().LoadNow("MainManue"));
        }
        Seconds(0.5f);
        // Comparing the full list also catches duplicates, a wrong order and a result reported for
        // a level that was left.
        EXPECT_EQ(Events(), c.events);
    }
}

} // namespace
} // namespace hunt::test
