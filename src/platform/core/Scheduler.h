#pragma once
// Runs routines and delayed calls for the engine's components.
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Value.h"

#include <functional>
#include <map>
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

    // An empty name starts an unnamed routine.
    RoutineHandle Start(Component& owner, Routine routine, std::string_view name);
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
    // Kept in start order, so ids ascend and a routine is found by binary search. The wait
    // is copied out of the coroutine when it suspends, so deciding who is due reads only
    // this array.
    struct Entry {
        Routine::Handle handle;
        std::uint64_t id = 0;
        ObjectId owner;
        std::uint64_t mark = 0; // frame or physics-step counter when the wait began
        union {
            double until = 0.0;    // game or real time to resume at
            std::uint64_t waitFor; // routine id for EWait::Routine
        };
        std::uint32_t name = 0; // its number in m_Names for a routine started by name, else 0
        EWait wait = EWait::None;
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
    void TakeWait(Entry& e);
    bool Due(const Entry& e, bool physics) const;
    Entry* FindRoutine(std::uint64_t id);
    const Entry* FindRoutine(std::uint64_t id) const;
    void StopEntry(Entry& e);
    static bool RunsWhileHeld(ObjectId owner);
    void Compact();

    const TimeState& m_Time;
    std::vector<Entry> m_Routines;
    std::vector<Call> m_Calls;
    // Routine names, each stored once; an entry keeps only its index.
    std::map<std::string, std::uint32_t, std::less<>> m_Names;
    std::uint64_t m_NextId = 1;
    int m_Depth = 0;
    // Routines that asked for a physics step since the last step's scan (stopped ones may
    // still count): with none, a physics step scans nothing.
    int m_PhysicsWaits = 0;
    // Something was stopped or cancelled and waits for Compact.
    bool m_Finished = false;
};

} // namespace fen
