/*
 * Checks the analytics facade by reading the events queued in the client behind it. Each test
 * loads a scene holding one facade and steps it so that the facade can start the client, then
 * calls its operations. The facade pointer and the client outlive a scene, which is why the
 * fixture resets them and why the second test can tell a surviving facade from a later copy.
 */
#include <gtest/gtest.h>

#include "hunt/GA_Manager.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scenes.h"
#include "platform/services/AnalyticsClient.h"
#include "support/SceneFixture.h"

namespace {

using fen::AnalyticsClient::QueuedEvents;

class GA_ManagerTest : public fen::test::SceneFixture {
protected:
    // The type must be registered before a scene that names it is loaded.
    GA_ManagerTest() {
        fen::Types::Register<GA_Manager>("GA_Manager");
        GA_Manager::instance.Reset();
        fen::AnalyticsClient::Shutdown();
    }
    ~GA_ManagerTest() override { fen::AnalyticsClient::Shutdown(); }

    static std::string SceneWithFacade(const char* name) {
        return std::string(R"({"objects": [{"name": ")") + name + R"(", "components": [{"type": "GA_Manager"}]}]})";
    }
};

// The mission number goes into the name as it is, so 12 gives mission12_failed, while a design
// event keeps its text unchanged. Events are read back in the order of the calls.
TEST_F(GA_ManagerTest, MissionOperationsSendProgressionNames) {
    ASSERT_TRUE(LoadScene(SceneWithFacade("Analytics")));
    Step();
    ASSERT_TRUE(fen::AnalyticsClient::initialized()) << "initialised at first activation";
    GA_Manager* ga = GA_Manager::instance.Get();
    ASSERT_NE(ga, nullptr);
    ga->TriggerMissionComplete(3);
    ga->TriggerMissionStart(0);
    ga->TriggerMissionFailed(12);
    ga->TriggerDesignEvent("Shop:Open Gun 2");
    auto events = QueuedEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].category, "progression");
    EXPECT_EQ(events[0].status, "Complete");
    EXPECT_EQ(events[0].name, "mission3_completed");
    EXPECT_EQ(events[1].status, "Start");
    EXPECT_EQ(events[1].name, "mission0_started");
    EXPECT_EQ(events[2].status, "Fail");
    EXPECT_EQ(events[2].name, "mission12_failed");
    EXPECT_EQ(events[3].category, "design");
    EXPECT_EQ(events[3].name, "Shop:Open Gun 2");
}

TEST_F(GA_ManagerTest, SecondFacadeInALaterSceneRemovesItself) {
    ASSERT_TRUE(LoadScene(SceneWithFacade("Analytics"), "first"));
    Step();
    GA_Manager* first = GA_Manager::instance.Get();
    ASSERT_NE(first, nullptr);
    // The client is stopped here so that finding it still stopped after the second load proves
    // that the copy did not start it.
    fen::AnalyticsClient::Shutdown();

    ASSERT_TRUE(LoadScene(SceneWithFacade("Analytics copy"), "second"));
    Step(2);
    EXPECT_EQ(GA_Manager::instance.Get(), first);
    EXPECT_NE(Find("Analytics"), nullptr) << "the first facade survives the load";
    EXPECT_EQ(Find("Analytics copy"), nullptr) << "the copy destroyed itself";
    EXPECT_FALSE(fen::AnalyticsClient::initialized()) << "the copy never started the client";

    // Called by name, as controls bound in a scene do; it reaches the surviving facade.
    fen::AnalyticsClient::Initialize({});
    fen::Types::SendMessage(first->gameObject(), "TriggerMissionComplete", fen::Value(5), true);
    ASSERT_EQ(QueuedEvents().size(), 1u);
    EXPECT_EQ(QueuedEvents()[0].name, "mission5_completed");
}

} // namespace
