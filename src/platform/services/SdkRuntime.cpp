#include "platform/services/SdkRuntime.h"

#include <algorithm>

namespace fen {

namespace {
thread_local bool t_OnSdkWorker = false;
}

SdkRuntime& SdkRuntime::Get() {
    static SdkRuntime runtime;
    return runtime;
}

SdkRuntime::~SdkRuntime() { Reset(); }

void SdkRuntime::Schedule(double delay, ESdkThread thread, Task task) {
    std::lock_guard lock(m_Mutex);
    m_Timers.push_back({m_Now + std::max(0.0, delay), m_Order++, thread, std::move(task)});
}

void SdkRuntime::PostToMain(Task task) {
    std::lock_guard lock(m_Mutex);
    m_MainQueue.push_back(std::move(task));
}

double SdkRuntime::now() const {
    std::lock_guard lock(m_Mutex);
    return m_Now;
}

void SdkRuntime::Pump(double dt) {
    // Only work queued before this pump runs in it: what the worker posts meanwhile, or
    // the tasks below post, waits for the next one, so every hand-off takes one frame.
    // Members reused frame to frame, so a quiet pump allocates nothing.
    std::deque<Task>& queued = m_PumpQueue;
    std::vector<Timer>& due = m_PumpDue;
    queued.clear();
    due.clear();
    {
        std::lock_guard lock(m_Mutex);
        queued.swap(m_MainQueue);
        m_Now += std::max(0.0, dt);
        auto split =
            std::stable_partition(m_Timers.begin(), m_Timers.end(), [&](const Timer& t) { return t.due > m_Now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(m_Timers.end()));
        m_Timers.erase(split, m_Timers.end());
    }
    std::sort(due.begin(), due.end(),
              [](const Timer& a, const Timer& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (Timer& t : due) {
        if (t.thread == ESdkThread::Main)
            t.task();
        else
            RunToWorker(std::move(t.task));
    }
    for (Task& task : queued)
        task();
    queued.clear();
    due.clear();
}

void SdkRuntime::RunToWorker(Task task) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads: worker work runs here, in the pump, marked as the
    // worker's so callbacks still go through the SDKs' hand-over to the main thread.
    t_OnSdkWorker = true;
    task();
    t_OnSdkWorker = false;
    return;
#endif
    std::lock_guard lock(m_WorkerMutex);
    if (!m_Worker.joinable()) {
        m_WorkerStop = false;
        m_Worker = std::thread([this] { WorkerLoop(); });
    }
    m_WorkerQueue.push_back(std::move(task));
    m_WorkerWake.notify_one();
}

void SdkRuntime::WorkerLoop() {
    t_OnSdkWorker = true;
    std::unique_lock lock(m_WorkerMutex);
    for (;;) {
        m_WorkerWake.wait(lock, [&] { return m_WorkerStop || !m_WorkerQueue.empty(); });
        if (m_WorkerQueue.empty() && m_WorkerStop)
            return;
        Task task = std::move(m_WorkerQueue.front());
        m_WorkerQueue.pop_front();
        m_WorkerBusy = true;
        lock.unlock();
        task();
        lock.lock();
        m_WorkerBusy = false;
        if (m_WorkerQueue.empty())
            m_WorkerIdle.notify_all();
    }
}

void SdkRuntime::WaitWorkerIdle() {
    std::unique_lock lock(m_WorkerMutex);
    m_WorkerIdle.wait(lock, [&] { return m_WorkerQueue.empty() && !m_WorkerBusy; });
}

bool SdkRuntime::OnWorkerThread() const { return t_OnSdkWorker; }

void SdkRuntime::Reset() {
    std::thread worker;
    {
        std::lock_guard lock(m_WorkerMutex);
        m_WorkerStop = true;
        m_WorkerWake.notify_all();
        worker = std::move(m_Worker);
    }
    if (worker.joinable())
        worker.join();
    std::lock_guard workerLock(m_WorkerMutex);
    m_WorkerQueue.clear();
    m_WorkerStop = false;
    std::lock_guard lock(m_Mutex);
    m_Timers.clear();
    m_MainQueue.clear();
    m_Now = 0.0;
}

} // namespace fen
