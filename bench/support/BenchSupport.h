#pragma once
// What every benchmark program shares: a heap-allocation counter (the program's
// operator new is replaced by a counting one) and a reporter that keeps each
// benchmark's CPU time so the program can print its ratios against a baseline.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace fen::bench {

// Allocations made between the two calls (this thread and others).
void StartCountingAllocations();
// The same, leaving out other threads (the ad SDK stand-ins' workers), for code that
// runs on the main thread only.
void StartCountingAllocationsOnThisThread();
long StopCountingAllocations();
// Prints "count NAME" as allocations per frame with decimals (a few allocations over many
// frames must not read as 0) and "count NAME_over_FRAMES_frames" as the total; a negative
// total (the measured scene did not run) prints as -1.
void PrintAllocations(const char* name, long total, int frames);

// Starts Google Benchmark with each benchmark repeated `repetitions` times in a random
// interleaving, so a measured side and its baseline take turns and the fastest run of each
// counts: a ratio holds while a shared machine's speed drifts. Flags on the command line
// come later and win.
void InitializeInterleaved(int argc, char** argv, int repetitions);

class CpuTimeCollector : public benchmark::ConsoleReporter {
public:
    // Plain text, so the figure lines printed after the table start a line.
    CpuTimeCollector() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override;
    // CPU time per iteration of the named benchmark (the fastest of repeated runs), 0 when it
    // did not run.
    double Cpu(const std::string& name) const;
    // Cpu(measured) / Cpu(baseline), 0 when either did not run.
    double Ratio(const std::string& measured, const std::string& baseline) const;

private:
    std::map<std::string, double> m_Cpu;
};

} // namespace fen::bench
