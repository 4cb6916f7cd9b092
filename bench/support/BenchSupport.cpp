/*
 * Counts heap allocations through a replaced global operator new, and reduces benchmark runs to
 * one CPU time per name, from which ratios are formed. A start function clears the shared count
 * and opens the gate that operator new checks; the stop function closes it and returns the count,
 * so counted sections cannot nest. The collector's map fills while benchmarks run, so its figures
 * are read afterwards.
 */
#include "support/BenchSupport.h"

// The counting allocator replaces operator new/delete with malloc/free on purpose.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_Allocs{0};
std::atomic<bool> g_Counting{false};
// Set while only the thread that started the count is counted.
thread_local bool t_Counted = false;
std::atomic<bool> g_OneThread{false};
} // namespace

void* operator new(std::size_t n) {
    if (g_Counting.load(std::memory_order_relaxed) && (t_Counted || !g_OneThread.load(std::memory_order_relaxed)))
        g_Allocs.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be mistaken for exhausted memory, so a zero size asks
    // for one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace fen::bench {

void StartCountingAllocations() {
    g_Allocs = 0;
    g_OneThread = false;
    g_Counting = true;
}

// Must be paired with a stop on the same thread, since t_Counted is thread-local and the stop
// clears only its own thread's copy.
void StartCountingAllocationsOnThisThread() {
    g_Allocs = 0;
    t_Counted = true;
    g_OneThread = true;
    g_Counting = true;
}

long StopCountingAllocations() {
    // Closed first: clearing g_OneThread while counting would let other threads' allocations in.
    g_Counting = false;
    g_OneThread = false;
    t_Counted = false;
    return g_Allocs.load();
}

void PrintAllocations(const char* name, long total, int frames) {
    if (total < 0 || frames <= 0) {
        std::printf("count %s -1\n", name);
        return;
    }
    std::printf("count %s %.3f\n", name, static_cast<double>(total) / frames);
    std::printf("count %s_over_%d_frames %ld\n", name, frames, total);
}

void CpuTimeCollector::ReportRuns(const std::vector<Run>& runs) {
    // Repeated runs (--benchmark_repetitions) keep the fastest: on a shared machine the
    // slower ones measure the neighbours.
    for (const Run& r : runs)
        if (r.run_type == Run::RT_Iteration) {
            // emplace leaves an existing entry alone, so runs of 120, 100 and 110 end up as 100.
            const auto [it, first] = m_Cpu.emplace(r.benchmark_name(), r.GetAdjustedCPUTime());
            if (!first)
                it->second = std::min(it->second, r.GetAdjustedCPUTime());
        }
    ConsoleReporter::ReportRuns(runs);
}

double CpuTimeCollector::Cpu(const std::string& name) const {
    auto it = m_Cpu.find(name);
    return it == m_Cpu.end() ? 0.0 : it->second;
}

double CpuTimeCollector::Ratio(const std::string& measured, const std::string& baseline) const {
    double b = Cpu(baseline), m = Cpu(measured);
    return b > 0.0 && m > 0.0 ? m / b : 0.0;
}

void InitializeInterleaved(int argc, char** argv, int repetitions) {
    std::string repeat = "--benchmark_repetitions=" + std::to_string(repetitions);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args(argv, argv + argc);
    // Inserted right after the program name, ahead of the caller's flags, so that those are parsed
    // later and override. The vector is a copy, so the caller's argv keeps its flags.
    args.insert(args.begin() + (argc > 0 ? 1 : 0), {repeat.data(), interleave});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

} // namespace fen::bench
