#pragma once
// The clock, timers and threads shared by the ad SDK stand-ins. The SDKs schedule their
// asynchronous work here; the frame loop calls Pump with the real frame time. Due work
// runs on the main thread inside Pump, or is handed to the worker thread for callbacks
// the real SDKs raise off the main thread. Work posted to the main-thread queue (the
// first network's executor) runs at the end of the next Pump.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fen {

enum class ESdkThread { Main, Worker };

class SdkRuntime {
public:
    using Task = std::function<void()>;

    static SdkRuntime& Get();

    // Runs task after delay seconds of pumped time, on the given thread. Thread-safe.
    void Schedule(double delay, ESdkThread thread, Task task);
    // Queues task for the main thread; it runs in the next Pump. Thread-safe.
    void PostToMain(Task task);
    // Main thread: advances the clock by dt real seconds, runs or hands off due work,
    // then runs what was in the main-thread queue when the pump began.
    void Pump(double dt);
    // Blocks until the worker has run everything handed to it so far.
    void WaitWorkerIdle();
    // Seconds pumped since the last Reset.
    double now() const;
    // Whether the calling thread is the worker (tests check where callbacks land).
    bool OnWorkerThread() const;

    // Lets the worker finish what it was handed, stops it and drops all pending work;
    // the SDKs reset their own state.
    void Reset();

    ~SdkRuntime();

private:
    struct Timer {
        double due;
        std::uint64_t order;
        ESdkThread thread;
        Task task;
    };

    SdkRuntime() = default;
    void RunToWorker(Task task);
    void WorkerLoop();

    mutable std::mutex m_Mutex;
    double m_Now = 0.0;
    std::uint64_t m_Order = 0;
    std::vector<Timer> m_Timers;
    std::deque<Task> m_MainQueue;
    std::deque<Task> m_PumpQueue;
    std::vector<Timer> m_PumpDue;

    std::mutex m_WorkerMutex;
    std::condition_variable m_WorkerWake;
    std::condition_variable m_WorkerIdle;
    std::deque<Task> m_WorkerQueue;
    bool m_WorkerBusy = false;
    bool m_WorkerStop = false;
    std::thread m_Worker;
};

} // namespace fen
