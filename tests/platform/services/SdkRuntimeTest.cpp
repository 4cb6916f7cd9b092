/*
 * Drives the shared runtime by hand: Pump moves a clock that the tests control, and the tests
 * check when scheduled work runs and on which thread. Worker jobs run alongside the caller, so a
 * test calls WaitWorkerIdle after Pump before it looks at what they did.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/services/SdkRuntime.h"

namespace fen {
namespace {

class SdkRuntimeTest : public ::testing::Test {
protected:
    // Lambdas still pending would hold references to the finished test's locals, and the runtime
    // outlives the test.
    void TearDown() override { rt.Reset(); }
    SdkRuntime& rt = SdkRuntime::Get();
};

TEST_F(SdkRuntimeTest, DueWorkRunsInTimeOrderOnItsThread) {
    std::mutex m;
    std::vector<std::string> order;
    auto note = [&](std::string what) {
        std::lock_guard lock(m);
        order.push_back(what + (rt.OnWorkerThread() ? "@worker" : "@main"));
    };
    rt.Schedule(0.3, ESdkThread::Main, [&] { note("late"); });
    rt.Schedule(0.1, ESdkThread::Worker, [&] { note("early"); });
    rt.Schedule(0.1, ESdkThread::Main, [&] { note("tie"); });

    rt.Pump(0.05);
    rt.WaitWorkerIdle();
    EXPECT_TRUE(order.empty());

    // The clock reaches 0.05 + 0.1 = 0.15, past both entries due at 0.1 but short of the one at
    // 0.3.
    rt.Pump(0.1);
    rt.WaitWorkerIdle();
    // The worker runs alongside the pump, so only the set of what ran is fixed.
    std::vector<std::string> firstTwo = order;
    std::sort(firstTwo.begin(), firstTwo.end());
    EXPECT_EQ(firstTwo, (std::vector<std::string>{"early@worker", "tie@main"}));

    rt.Pump(0.2);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[2], "late@main");
}

TEST_F(SdkRuntimeTest, WorkPostedToTheMainThreadRunsInTheNextPump) {
    std::atomic<int> ranOnMain = 0;
    std::atomic<bool> ranElsewhere = false;
    rt.Schedule(0.0, ESdkThread::Worker, [&] {
        rt.PostToMain([&] {
            if (rt.OnWorkerThread())
                ranElsewhere = true;
            ++ranOnMain;
        });
    });
    rt.Pump(0.0);
    rt.WaitWorkerIdle();
    EXPECT_EQ(ranOnMain, 0);
    rt.Pump(0.0);
    EXPECT_EQ(ranOnMain, 1);
    EXPECT_FALSE(ranElsewhere);
}

TEST_F(SdkRuntimeTest, ResetDropsPendingWorkAndRestartsTheClock) {
    bool ran = false;
    rt.Schedule(1.0, ESdkThread::Main, [&] { ran = true; });
    rt.Pump(0.5);
    rt.Reset();
    EXPECT_EQ(rt.now(), 0.0);
    // On the restarted clock 2.0 is past the due time of 1.0, so the lambda would run if Reset had
    // kept it.
    rt.Pump(2.0);
    EXPECT_FALSE(ran);
}

} // namespace
} // namespace fen
