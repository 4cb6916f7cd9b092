#pragma once
// Runs routines and delayed calls for the engine's components.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace fen {

class Component;
struct TimeState;

class Scheduler {
public:
    explicit Scheduler(const TimeState& time) : m_Time(time) {}
    ~Scheduler();

    RoutineHandle Start(Component& owner, Routine routine, std::string name);
    RoutineHandle StartByName(Component& owner, std::string_view method, const Value& arg);
    void Stop(RoutineHandle routine);
    void StopByName(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    bool IsRunning(RoutineHandle routine) const;
    int RunningCount() const;

    InvokeHandle InvokeByName(Component& owner, std::string_view method, float delay);
    InvokeHandle InvokeCallable(Component& owner, float delay, std::function<void()> call);
    void CancelInvokes(const Component& owner, std::string_view method, bool all);
    void CancelInvoke(InvokeHandle call);
    bool IsInvoking(const Component& owner, std::string_view method) const;

    // The routine phase of a frame: resumes due routines, then runs due delayed calls.
    // In a held frame only those of components that run while held.
    void ResumeFrame(bool held = false);
    // Right after each physics step.
    void ResumePhysicsStep();
    // Drops everything owned by a component being destroyed.
    void Forget(const Component& owner);

private:
    struct Entry {
        std::uint64_t id = 0;
        ObjectId owner;
        std::string name; // set only for routines started by name
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    struct Call {
        std::uint64_t id = 0;
        ObjectId owner;
        std::string method;
        std::function<void()> call;
        double at = 0.0;
        bool cancelled = false;
    };
    void Resume(size_t index);
    bool Due(const Entry& e, bool physics) const;
    static bool RunsWhileHeld(ObjectId owner);
    void Compact();

    const TimeState& m_Time;
    std::vector<Entry> m_Routines;
    std::vector<Call> m_Calls;
    std::uint64_t m_NextId = 1;
    int m_Depth = 0;
};

} // namespace fen
