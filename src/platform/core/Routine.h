#pragma once
// Routines: C++20 coroutines owned by a component that wait and resume on the main
// loop. `Routine Blink() { for (;;) { ...; co_await WaitSeconds{0.5f}; } }`
#include "platform/core/Pool.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace fen {

struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct InvokeHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class EWait : std::uint8_t { None, NextFrame, GameSeconds, RealSeconds, PhysicsStep, Routine };

class Routine {
public:
    struct promise_type {
        // What the routine waits for, as its last wait asked; the scheduler reads it once the
        // routine has suspended and stamps the frame, step or time the wait began.
        EWait wait = EWait::None;
        bool waitAsked = false;    // set by each wait, cleared by the scheduler when it stamps
        float seconds = 0.0f;      // for EWait::GameSeconds and EWait::RealSeconds
        std::uint64_t waitFor = 0; // routine id for EWait::Routine

        static void* operator new(std::size_t size) { return Pool::Allocate(size); }
        static void operator delete(void* p, std::size_t size) noexcept { Pool::Free(p, size); }
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        void Ask(EWait kind) noexcept {
            wait = kind;
            waitAsked = true;
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_H(h) {}
    Routine(Routine&& o) noexcept : m_H(std::exchange(o.m_H, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (m_H)
                m_H.destroy();
            m_H = std::exchange(o.m_H, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (m_H)
            m_H.destroy();
    }

    bool valid() const { return static_cast<bool>(m_H); }
    // Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(m_H, {}); }

private:
    Handle m_H;
};

// Resumes in the next frame's routine phase (also while the game is paused).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().Ask(EWait::NextFrame); }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of scaled game time have passed (never in the same frame).
struct WaitSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().Ask(EWait::GameSeconds);
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes after real seconds, whatever the time scale.
struct WaitRealSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().Ask(EWait::RealSeconds);
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes right after the next physics step has been simulated.
struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().Ask(EWait::PhysicsStep); }
    void await_resume() const noexcept {}
};

// Resumes once another routine has finished or was stopped.
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().Ask(EWait::Routine);
        h.promise().waitFor = routine.id;
    }
    void await_resume() const noexcept {}
};

} // namespace fen
