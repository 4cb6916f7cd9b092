#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/core/Scheduler.h"

#include <algorithm>

namespace fen {

void Engine::RunPendingStarts() {
    if (m_PendingStart.empty())
        return;
    // Components enabled by a start step start in the next frame, like any other.
    // Two lists that trade places keep their storage from frame to frame.
    std::vector<Handle<Component>>& pending = m_Starting;
    pending.swap(m_PendingStart);
    for (const Handle<Component>& h : pending) {
        Component* c = h.Get();
        if (!c || c->m_Started || !c->m_EnabledInLoop)
            continue;
        // A held frame starts only what runs while held; the rest start after the hold.
        if (m_Held && !c->gameObject().runsWhileHeld()) {
            m_PendingStart.push_back(h);
            continue;
        }
        c->m_Started = true;
        c->OnStart();
        if (c->m_EnabledInLoop && !c->m_Destroying)
            Register(*c);
    }
    pending.clear();
}

void Engine::RunPhase(EPhase phase) {
    ++m_Iterating;
    // Only started, enabled components are in the list; a hook that disables one
    // leaves a null behind, compacted after the loop.
    auto& list = m_Phases[phase];
    const size_t count = list.size();
    if (m_Held) {
        for (size_t i = 0; i < count; ++i)
            if (Component* c = list[i]; c && c->gameObject().runsWhileHeld()) {
                if (phase == PhaseFrame)
                    c->OnFrame();
                else if (phase == PhaseAfterFrame)
                    c->OnAfterFrame();
            }
        --m_Iterating;
        CompactPhases();
        return;
    }
    switch (phase) {
    case PhasePhysicsStep:
        for (size_t i = 0; i < count; ++i)
            if (Component* c = list[i])
                c->OnPhysicsStep();
        break;
    case PhaseFrame:
        for (size_t i = 0; i < count; ++i)
            if (Component* c = list[i])
                c->OnFrame();
        break;
    case PhaseAfterFrame:
        for (size_t i = 0; i < count; ++i)
            if (Component* c = list[i])
                c->OnAfterFrame();
        break;
    default: break;
    }
    --m_Iterating;
    CompactPhases();
}

bool Engine::AnySystemHolds() const {
    for (const auto& s : m_Systems)
        if (s->HoldsSimulation())
            return true;
    return false;
}

void Engine::AdvanceGameTime(float real) {
    TimeState& t = m_Time;
    float capped = std::min(real, t.maximumDeltaTime);
    t.deltaTime = capped * t.timeScale;
    // Smoothed frame time: the mean of the last few frames, so it equals the frame time
    // exactly at a steady rate and reaches 0 a few frames into a pause.
    if (t.simulatedFrames == 0)
        for (float& r : t.recent)
            r = t.deltaTime;
    t.recent[t.simulatedFrames % TimeState::kSmoothFrames] = t.deltaTime;
    bool steady = true;
    float sum = 0.0f;
    for (float r : t.recent) {
        sum += r;
        steady = steady && r == t.deltaTime;
    }
    t.smoothDeltaTime = steady ? t.deltaTime : sum / TimeState::kSmoothFrames;
    ++t.simulatedFrames;
}

void Engine::StepHeld() {
    TimeState& t = m_Time;
    // No game time passes and none is saved up: the frame after the hold is an ordinary one.
    t.deltaTime = 0.0f;
    t.smoothDeltaTime = 0.0f;
    t.heldTime += t.unscaledDeltaTime;
    for (auto& s : m_Systems)
        s->OnFrameBegin();
    RunPendingStarts();
    for (auto& s : m_Systems)
        s->OnSampleInput();
    RunPhase(PhaseFrame);
    m_Scheduler->ResumeFrame(true);
    RunPhase(PhaseAfterFrame);
    for (auto& s : m_Systems)
        s->OnAfterFrame();
    // Destruction asked for now still happens; delayed ones count game time, which stands.
    // A pending scene switch waits: a level must not begin behind the hold.
    FlushDestroy();
    for (auto& s : m_Systems)
        s->OnRender();
}

void Engine::Step(float realDeltaTime) {
    TimeState& t = m_Time;
    float real = std::max(realDeltaTime, 0.0f);
    t.unscaledDeltaTime = real;
    t.unscaledTime += real;
    ++t.frameCount;
    // Decided before anything runs, so a frame is held or ordinary from start to end.
    m_Held = AnySystemHolds();
    if (m_Held) {
        StepHeld();
        return;
    }
    AdvanceGameTime(real);

    for (auto& s : m_Systems)
        s->OnFrameBegin();

    // (1) first activation
    RunPendingStarts();

    // (2) physics steps as the scaled time calls for
    m_PhysicsAccumulator += static_cast<double>(t.deltaTime);
    int steps = 0;
    float frameDelta = t.deltaTime;
    while (t.fixedDeltaTime > 0 && m_PhysicsAccumulator + 1e-7 >= t.fixedDeltaTime &&
           steps < t.maxPhysicsStepsPerFrame) {
        m_PhysicsAccumulator -= t.fixedDeltaTime;
        ++steps;
        t.inPhysicsStep = true;
        t.deltaTime = t.fixedDeltaTime;
        RunPhase(PhasePhysicsStep);
        for (auto& s : m_Systems)
            s->OnPhysicsSimulate(t.fixedDeltaTime);
        ++t.physicsStepCount;
        t.fixedTime += t.fixedDeltaTime;
        m_Scheduler->ResumePhysicsStep();
        t.inPhysicsStep = false;
        t.deltaTime = frameDelta;
    }
    if (steps == t.maxPhysicsStepsPerFrame)
        m_PhysicsAccumulator = std::min(m_PhysicsAccumulator, static_cast<double>(t.fixedDeltaTime));
    t.time += static_cast<double>(t.deltaTime);

    // (3) input, (4) frame hooks, (5) routines and delayed calls, (6) animators
    for (auto& s : m_Systems)
        s->OnSampleInput();
    RunPhase(PhaseFrame);
    m_Scheduler->ResumeFrame();
    for (auto& s : m_Systems)
        s->OnAfterRoutines(t.deltaTime, t.unscaledDeltaTime);

    // (7) after-frame hooks
    RunPhase(PhaseAfterFrame);
    for (auto& s : m_Systems)
        s->OnAfterFrame();

    // (8) destruction, then a pending scene switch
    FlushDestroy();
    m_Scenes->ApplyPending();

    // (9) render
    for (auto& s : m_Systems)
        s->OnRender();
}

void Engine::StepFrames(int frames, float realDeltaTime) {
    for (int i = 0; i < frames; ++i)
        Step(realDeltaTime);
}

} // namespace fen
