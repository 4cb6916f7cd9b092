#pragma once
// Runs the real frame loop without a window at a fixed frame time, feeding scripted
// console commands, and writes the report at the end.
#include "app/AppOptions.h"

#include <functional>
#include <string>
#include <vector>

namespace fen {
class Engine;
}

namespace fen::app {

struct ScriptLine {
    double at = -1.0; // run seconds, or
    long frame = -1;  // frame number (1 = the first frame)
    std::string command;
};

// Reads a script of JSON lines; false with the reason (file and line) on a bad line.
bool LoadScript(const std::string& file, std::vector<ScriptLine>& out, std::string& error);
// The same for script text already read; name stands for the file in the reasons.
bool ParseScript(const std::string& text, const std::string& name, std::vector<ScriptLine>& out, std::string& error);

class HeadlessRunner {
public:
    HeadlessRunner(Engine& engine, const AppOptions& options) : m_Engine(engine), m_Options(options) {}
    // Exit code: 0 when the run completed, non-zero on a bad script or a failed start.
    int Run(std::vector<ScriptLine> script);
    // Script commands that failed (unknown or refused); a headless run then exits non-zero.
    int failedCommands() const { return m_FailedCommands; }
    // Called after each frame with its number (1 = the first).
    std::function<void(long frame)> afterFrame;

private:
    Engine& m_Engine;
    const AppOptions& m_Options;
    int m_FailedCommands = 0;
};

} // namespace fen::app
