#pragma once
// The engine's log: normal, warning and error lines through spdlog, a capture of
// every warning and error for the headless report, and optional test captures.
#include <string>
#include <string_view>
#include <vector>

namespace fen {

enum class ELogLevel { Normal, Warning, Error };

struct LogEntry {
    ELogLevel level;
    std::string text;
};

const char* ToString(ELogLevel level);

namespace Log {
void Normal(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(ELogLevel level, std::string_view text);

// Every line, normal ones included, also goes to this file. Returns false when it cannot be opened.
bool SetFile(const std::string& path);
// Lines below this level are not printed to standard error (they still reach captures and the file).
void SetConsoleLevel(ELogLevel level);
void SetConsoleEnabled(bool enabled);

// Warnings and errors since start (or the last ClearReport), for the report.
std::vector<LogEntry> ReportEntries();
void ClearReport();
} // namespace Log

// Records every line written while it lives; tests use it to assert on log texts.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogEntry> Entries() const;
    // Texts of the lines of that level.
    std::vector<std::string> Texts(ELogLevel level) const;
    bool Contains(std::string_view fragment) const;
    bool Contains(ELogLevel level, std::string_view fragment) const;
    int Count(ELogLevel level) const;
    int Count(ELogLevel level, std::string_view fragment) const;
    void Clear();

private:
    int m_Id;
};

} // namespace fen
