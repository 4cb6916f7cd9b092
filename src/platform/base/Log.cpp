/*
 * Sends each line, under one lock, to standard error, an optional file, the report list and the
 * open captures. The filters differ: the console has a level and a switch, the report takes
 * warnings and errors, and the file and captures take everything. A LogCapture holds just an id
 * into the shared state, and its queries work on copies made under the lock.
 */
#include "platform/base/Log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

namespace fen {

const char* ToString(ELogLevel level) {
    switch (level) {
    case ELogLevel::Normal: return "normal";
    case ELogLevel::Warning: return "warning";
    case ELogLevel::Error: return "error";
    }
    // Reached only by a value outside the enum, such as a cast integer.
    return "normal";
}

namespace {

// All log state behind one mutex: ad SDK callbacks may log from worker threads.
struct LogState {
    // Not recursive: nothing that runs while it is held may call back into Log or LogCapture.
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> console;
    std::shared_ptr<spdlog::logger> file;
    ELogLevel consoleLevel = ELogLevel::Normal;
    bool consoleEnabled = true;
    std::vector<LogEntry> report;
    std::map<int, std::vector<LogEntry>> captures;
    int nextCapture = 1;
};

// Built on first use, once even if two threads race to it, and never deleted, so code that logs
// during static destruction still finds it.
LogState& State() {
    static LogState* state = [] {
        auto* s = new LogState();
        s->console = std::make_shared<spdlog::logger>("fenlow", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        s->console->set_pattern("[%l] %v");
        // The logger itself lets every level through, which leaves consoleLevel in Write as the
        // one console filter.
        s->console->set_level(spdlog::level::trace);
        return s;
    }();
    return *state;
}

spdlog::level::level_enum ToSpd(ELogLevel level) {
    switch (level) {
    case ELogLevel::Warning: return spdlog::level::warn;
    case ELogLevel::Error: return spdlog::level::err;
    default: return spdlog::level::info;
    }
}

} // namespace

namespace Log {

void Write(ELogLevel level, std::string_view text) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    // The text goes in as an argument, not as the format, so braces in it are printed and not
    // parsed.
    if (s.consoleEnabled && level >= s.consoleLevel)
        s.console->log(ToSpd(level), "{}", text);
    if (s.file) {
        s.file->log(ToSpd(level), "{}", text);
        // Flushing after each line keeps the file complete up to the last line if the process
        // dies.
        s.file->flush();
    }
    if (level != ELogLevel::Normal)
        s.report.push_back({level, std::string(text)});
    for (auto& [id, entries] : s.captures)
        entries.push_back({level, std::string(text)});
}

void Normal(std::string_view text) { Write(ELogLevel::Normal, text); }
void Warning(std::string_view text) { Write(ELogLevel::Warning, text); }
void Error(std::string_view text) { Write(ELogLevel::Error, text); }

bool SetFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    try {
        // The true argument truncates, so what the file held before is lost.
        auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, true);
        s.file = std::make_shared<spdlog::logger>("fenlow-file", sink);
        s.file->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
        s.file->set_level(spdlog::level::trace);
        return true;
    } catch (const spdlog::spdlog_ex&) {
        // A failed open also drops the file set earlier, and lines then reach no file until a
        // later call succeeds.
        s.file.reset();
        return false;
    }
}

void SetConsoleLevel(ELogLevel level) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleLevel = level;
}

void SetConsoleEnabled(bool enabled) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.consoleEnabled = enabled;
}

std::vector<LogEntry> ReportEntries() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.report;
}

void ClearReport() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.report.clear();
}

} // namespace Log

LogCapture::LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    m_Id = s.nextCapture++;
    // The lookup inserts an empty list, and that registers the capture: Write appends only to
    // lists already in the map.
    s.captures[m_Id];
}

LogCapture::~LogCapture() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(m_Id);
}

std::vector<LogEntry> LogCapture::Entries() const {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    return s.captures[m_Id];
}

std::vector<std::string> LogCapture::Texts(ELogLevel level) const {
    std::vector<std::string> out;
    // The loop runs over a copy with the lock already released, so lines written meanwhile are not
    // seen.
    for (const LogEntry& e : Entries())
        if (e.level == level)
            out.push_back(e.text);
    return out;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const LogEntry& e : Entries())
        if (e.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

bool LogCapture::Contains(ELogLevel level, std::string_view fragment) const { return Count(level, fragment) > 0; }

int LogCapture::Count(ELogLevel level) const {
    // Kept in a variable because begin and end must come from the same copy.
    auto entries = Entries();
    return static_cast<int>(
        std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) { return e.level == level; }));
}

int LogCapture::Count(ELogLevel level, std::string_view fragment) const {
    int n = 0;
    for (const LogEntry& e : Entries())
        if (e.level == level && e.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

void LogCapture::Clear() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.captures[m_Id].clear();
}

} // namespace fen
