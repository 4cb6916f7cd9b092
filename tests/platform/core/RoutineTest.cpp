/*
 * Checks when coroutine routines and delayed calls run, and what stops them. A Waiter component
 * supplies the coroutines; each writes to the component's log around its waits, mostly with the
 * frame number. A test starts one, moves the engine with Step, then compares the log, so both the
 * order and the frame of a resume are pinned down. The counts depend on the fixture's engine
 * starting at frame 0 and on a routine running up to its first wait inside StartRoutine.
 */
#include "support/SceneFixture.h"

#include "platform/core/Reflect.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace fen::test {
namespace {

class Waiter : public Behaviour {
public:
    std::vector<std::string> log;
    // Waits n times, so "done" comes n frames after the start: Frames(2) started in frame 0 logs
    // f0, f1 and then done in frame 2.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("f" + std::to_string(Time::frameCount()));
            co_await NextFrame{};
        }
        log.push_back("done");
    }
    Routine Seconds(float s) {
        log.push_back("start");
        co_await WaitSeconds{s};
        log.push_back("after " + std::to_string(Time::frameCount()));
    }
    Routine Real(float s) {
        co_await WaitRealSeconds{s};
        log.push_back("real " + std::to_string(Time::frameCount()));
    }
    Routine Physics() {
        co_await NextPhysicsStep{};
        log.push_back(Time::inPhysicsStep() ? "in physics" : "outside");
    }
    Routine PhysicsSteps(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextPhysicsStep{};
            log.push_back("step in frame " + std::to_string(Time::frameCount()));
        }
    }
    Routine WaitsFor(RoutineHandle other) {
        co_await WaitRoutine{other};
        log.push_back("after other " + std::to_string(Time::frameCount()));
    }
    // Has no end of its own, so it stays running until something stops it. Being reflected, it can
    // also be started by its name.
    Routine Named() {
        while (true) {
            log.push_back("tick");
            co_await NextFrame{};
        }
    }
    Routine StopsItself() {
        log.push_back("before");
        // Stops the routine from within its own body. The call returns here and the body runs on
        // to the next co_await, where it is left for good.
        StopAllRoutines();
        co_await NextFrame{};
        log.push_back("never");
    }
    void Ping() { log.push_back("ping " + std::to_string(Time::frameCount())); }
    static void Reflect(TypeBuilder<Waiter>& t) {
        t.Method("Named", &Waiter::Named);
        t.Method("Ping", &Waiter::Ping);
    }
};

class RoutineTest : public SceneFixture {
protected:
    RoutineTest() {
        Types::Register<Waiter>("Waiter");
        // Made before any Step, so a routine a test starts at once on w begins in frame 0.
        w = Create("W")->AddComponent<Waiter>();
    }
    Waiter* w;
};

TEST_F(RoutineTest, RunsToFirstWaitSynchronouslyThenOncePerFrame) {
    w->StartRoutine(w->Frames(2));
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0"}));
    // One step more than the routine needs, to show that a finished routine adds nothing.
    Step(3);
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1", "done"}));
}

TEST_F(RoutineTest, GameSecondsFollowTheTimeScale) {
    w->StartRoutine(w->Seconds(0.5f));
    // Half a second at 60 frames a second is 30 frames. After 29 the log still holds just "start";
    // the next one completes the wait.
    Step(29, 1.0f / 60.0f);
    EXPECT_EQ(w->log.size(), 1u);
    Step(1, 1.0f / 60.0f);
    EXPECT_EQ(w->log.back(), "after 30");
    // Paused: game seconds stand still, real seconds go on.
    w->log.clear();
    engine->time().timeScale = 0.0f;
    w->StartRoutine(w->Seconds(0.1f));
    w->StartRoutine(w->Real(0.1f));
    // The real wait of 0.1 s takes 6 frames and so ends in frame 30 + 6 = 36. The 12 steps give
    // the game wait twice its time, and it still doesn't end.
    Step(12, 1.0f / 60.0f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "real 36"}));
}

TEST_F(RoutineTest, NextPhysicsStepResumesInsideTheStep) {
    engine->time().fixedDeltaTime = 0.02f;
    w->StartRoutine(w->Physics());
    // Half a physics step's worth of time: no step runs yet, and the remainder carries over, so
    // the second 0.01 s completes one.
    Step(1, 0.01f);
    EXPECT_TRUE(w->log.empty());
    Step(1, 0.01f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"in physics"}));
}

TEST_F(RoutineTest, EveryPhysicsStepResumesItsWaitersOnce) {
    engine->time().fixedDeltaTime = 0.02f;
    w->StartRoutine(w->PhysicsSteps(3));
    // No step in the first frame, two in the second, one in the third.
    Step(1, 0.01f);
    EXPECT_TRUE(w->log.empty());
    // 0.01 carried over plus 0.04 makes 0.05, which is two steps of 0.02 with 0.01 left. A routine
    // that waits again inside a step resumes in the following step, even within the same frame,
    // but not twice in one.
    Step(1, 0.04f);
    EXPECT_EQ(w->log, (std::vector<std::string>{"step in frame 2", "step in frame 2"}));
    // A waiter stopped before a step leaves the others waiting.
    Waiter* other = Create("O")->AddComponent<Waiter>();
    other->StopRoutine(other->StartRoutine(other->PhysicsSteps(1)));
    // 0.01 left over plus 0.02 gives one step, the third and last that the routine asked for.
    Step(1, 0.02f);
    EXPECT_EQ(w->log.back(), "step in frame 3");
    EXPECT_EQ(w->log.size(), 3u);
    EXPECT_TRUE(other->log.empty());
}

TEST_F(RoutineTest, WaitingForAnotherRoutine) {
    struct Case {
        const char* name;
        bool stopOther;
        int framesLater; // when the waiter goes on, counted from the frame both started in
    };
    // A finished routine frees its waiter in the frame it ends; a stopped one in the next frame.
    for (const Case& c : {Case{"it finishes", false, 2}, Case{"it is stopped", true, 1}}) {
        SCOPED_TRACE(c.name);
        Waiter* waiter = Create("S")->AddComponent<Waiter>();
        const int start = Time::frameCount();
        // Started before the waiter, whose wait needs its handle. Frames(2) begins in frame start
        // and ends in start + 2, which is the figure in the first case.
        RoutineHandle other = waiter->StartRoutine(waiter->Frames(2));
        waiter->StartRoutine(waiter->WaitsFor(other));
        if (c.stopOther)
            waiter->StopRoutine(other);
        Step(4);
        ASSERT_FALSE(waiter->log.empty());
        EXPECT_EQ(waiter->log.back(), "after other " + std::to_string(start + c.framesLater));
        // Both cases use the name "S", so the old object has to be gone before the next one is
        // created.
        engine->Destroy(Find("S"));
        Step();
    }
    // An empty handle is nothing to wait for: the routine goes straight on.
    w->StartRoutine(w->WaitsFor({}));
    // There is no Step in between: the entry was written while StartRoutine was still running.
    EXPECT_EQ(w->log, (std::vector<std::string>{"after other " + std::to_string(Time::frameCount())}));
}

struct StopCase {
    const char* name;
    std::function<void(RoutineTest&, Waiter*, RoutineHandle)> stop;
};

// Each way of stopping gets a new object and an endless routine, so a routine that is no longer
// running can't simply have finished.
TEST_F(RoutineTest, StoppingRules) {
    std::vector<StopCase> cases = {
        {"by handle", [](RoutineTest&, Waiter* w, RoutineHandle h) { w->StopRoutine(h); }},
        {"by name", [](RoutineTest&, Waiter* w, RoutineHandle) { w->StopRoutine("Named"); }},
        {"all", [](RoutineTest&, Waiter* w, RoutineHandle) { w->StopAllRoutines(); }},
        {"object deactivated", [](RoutineTest&, Waiter* w, RoutineHandle) { w->gameObject().SetActive(false); }},
        {"object destroyed", [](RoutineTest& t, Waiter* w, RoutineHandle) { t.engine->Destroy(&w->gameObject()); }},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        Waiter* waiter = Create("S")->AddComponent<Waiter>();
        RoutineHandle h = waiter->StartRoutine("Named");
        ASSERT_TRUE(h);
        Step();
        // Taken after one frame, when the routine has already ticked twice: once at the start and
        // once in the step.
        size_t ticks = waiter->log.size();
        c.stop(*this, waiter, h);
        Step(3);
        // In the destroyed case the component is gone and waiter dangles, so its log may be read
        // only while the object can still be found.
        if (Find("S")) {
            EXPECT_EQ(waiter->log.size(), ticks);
        }
        // Asks the scheduler rather than the component, since the component may no longer exist.
        EXPECT_FALSE(engine->scheduler().IsRunning(h));
        if (GameObject* s = Find("S"))
            engine->Destroy(s);
        Step();
    }
}

TEST_F(RoutineTest, ARoutineStartedUnderANameStopsAndRestartsByThatName) {
    // "Blink" is a label given at the start and need not match the method's name. Stopping by
    // label must leave "Other" running.
    RoutineHandle blink = w->StartRoutine(w->Named(), "Blink");
    RoutineHandle other = w->StartRoutine(w->Frames(100), "Other");
    ASSERT_TRUE(blink);
    w->StopRoutine("Blink");
    EXPECT_FALSE(w->IsRoutineRunning(blink));
    EXPECT_TRUE(w->IsRoutineRunning(other));
    // A restart under the same name is a new routine, stopped by the same name.
    RoutineHandle again = w->StartRoutine(w->Named(), "Blink");
    // An old handle must not come to mean the new routine, or a kept handle could stop the wrong
    // one.
    EXPECT_NE(again, blink);
    Step();
    EXPECT_TRUE(w->IsRoutineRunning(again));
    w->StopRoutine("Blink");
    EXPECT_FALSE(w->IsRoutineRunning(again));
    EXPECT_TRUE(w->IsRoutineRunning(other));
}

TEST_F(RoutineTest, RoutinesAndCallsGoToTheObjectsOwnEngine) {
    // A second engine is the process's latest; the component still belongs to the first.
    auto other = std::make_unique<Engine>();
    RoutineHandle h = w->StartRoutine(w->Named(), "Blink");
    w->InvokeAfter(0.0f, [] {});
    EXPECT_TRUE(engine->scheduler().IsRunning(h));
    EXPECT_EQ(other->scheduler().RunningCount(), 0);
    // Stepping the other engine must not resume the routine: the log keeps the single tick written
    // at its start.
    other->Step(1.0f / 60.0f);
    EXPECT_EQ(w->log.size(), 1u);
    // The first engine has to go on working after the later one is destroyed.
    other.reset();
    Step();
    EXPECT_EQ(w->log.size(), 2u);
    EXPECT_FALSE(w->IsInvoking({}));
}

TEST_F(RoutineTest, DisablingAComponentKeepsItsRoutines) {
    w->StartRoutine("Named");
    w->enabled(false);
    Step(2);
    // One tick at the start and one for each of the two frames. Deactivating the object, by
    // contrast, stops its routines.
    EXPECT_EQ(w->log.size(), 3u);
}

TEST_F(RoutineTest, StartOnInactiveObjectDoesNothing) {
    w->gameObject().SetActive(false);
    EXPECT_FALSE(w->StartRoutine("Named"));
    // Calling Frames(1) makes the routine without running its body; StartRoutine would do that.
    // With the start refused, the log stays empty.
    EXPECT_FALSE(w->StartRoutine(w->Frames(1)));
    EXPECT_TRUE(w->log.empty());
}

TEST_F(RoutineTest, RoutineStoppingItselfEndsCleanly) {
    w->StartRoutine(w->StopsItself());
    Step(2);
    EXPECT_EQ(w->log, (std::vector<std::string>{"before"}));
}

TEST_F(RoutineTest, DelayedCallsByNameAndCallableWithCancel) {
    w->Invoke("Ping", 0.1f);
    int called = 0;
    InvokeHandle h = w->InvokeAfter(0.05f, [&] { ++called; });
    w->InvokeAfter(0.05f, [&] { called += 10; });
    w->CancelInvoke(h);
    EXPECT_TRUE(w->IsInvoking("Ping"));
    // 0.1 s is 6 frames, hence "ping 6". The two callables were due after 3; one was cancelled, so
    // called is 10 and not 11.
    Step(6, 1.0f / 60.0f); // 0.1 s
    EXPECT_EQ(w->log, (std::vector<std::string>{"ping 6"}));
    EXPECT_EQ(called, 10);
    w->Invoke("Ping", 0.1f);
    w->CancelInvoke("Ping");
    Step(10);
    EXPECT_EQ(w->log.size(), 1u);
    LogCapture cap;
    // The name is looked up when Invoke is called, not when the delay is over, so the error is
    // there without a Step.
    w->Invoke("Missing", 0.0f);
    EXPECT_TRUE(cap.Contains(ELogLevel::Error, "Method not found: Missing on W"));
}

} // namespace
} // namespace fen::test
