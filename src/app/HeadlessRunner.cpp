/*
 * Turns a script of one JSON object per line into timed console commands, then steps the engine at
 * a fixed frame time, running each command just before the frame in which it falls due. LoadScript
 * reads the file and hands its text to ParseScript, which fills the list in the form Run takes.
 * Run counts failed commands and stops at a frame limit, a time limit or a quit request.
 */
#include "app/HeadlessRunner.h"

#include "platform/base/Log.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fen::app {

namespace {
// Past a billion frames (six months at 60 per second) a frame number is a typo.
constexpr std::uint64_t kMaxScriptFrame = 1000000000;
} // namespace

bool LoadScript(const std::string& file, std::vector<ScriptLine>& out, std::string& error) {
    // A folder opens as a stream that reads nothing, which would run as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not a script file";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), file, out, error);
}

bool ParseScript(const std::string& text, const std::string& file, std::vector<ScriptLine>& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank lines count too, so the number in an error matches the line in the file.
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        // With exceptions off, bad JSON comes back as a discarded value, tested below.
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        std::string where = file + ":" + std::to_string(number) + ": ";
        if (j.is_discarded() || !j.is_object()) {
            error = where + "malformed JSON";
            return false;
        }
        auto command = j.find("do");
        if (command == j.end() || !command->is_string()) {
            error = where + "a line needs \"do\": \"console command\"";
            return false;
        }
        ScriptLine s;
        s.command = command->get<std::string>();
        auto frame = j.find("frame");
        auto at = j.find("at");
        // Read as the JSON number it is: a frame of 1e300 or -1 must not be converted.
        if (frame != j.end() && frame->is_number_unsigned() && frame->get<std::uint64_t>() <= kMaxScriptFrame)
            s.frame = static_cast<long>(frame->get<std::uint64_t>());
        else if (at != j.end() && at->is_number() && std::isfinite(at->get<double>()) && at->get<double>() >= 0)
            s.at = at->get<double>();
        else {
            error = where + "a line needs \"at\": seconds or \"frame\": n (not negative)";
            return false;
        }
        // Entries are appended: what out already held stays, and so do the lines read before a bad
        // one.
        out.push_back(std::move(s));
    }
    return true;
}

int HeadlessRunner::Run(std::vector<ScriptLine> script) {
    // Commands keep their file order among those due at the same moment.
    std::stable_sort(script.begin(), script.end(), [](const ScriptLine& a, const ScriptLine& b) {
        // Frame lines take the key -1 and so sort ahead of timed lines, whose times are zero or
        // more.
        double ka = a.frame >= 0 ? -1.0 : a.at, kb = b.frame >= 0 ? -1.0 : b.at;
        if (a.frame >= 0 && b.frame >= 0)
            return a.frame < b.frame;
        return ka < kb;
    });
    const float dt = m_Options.dt;
    // A negative limit means none; with both set, whichever is reached first ends the run.
    long frames = m_Options.frames ? *m_Options.frames : -1;
    double seconds = m_Options.seconds ? static_cast<double>(*m_Options.seconds) : -1.0;
    if (frames < 0 && seconds < 0)
        frames = 600; // ten seconds at the default frame time
    std::vector<bool> done(script.size(), false);
    long frame = 0;
    double runTime = 0.0;
    while (true) {
        if (frames >= 0 && frame >= frames)
            break;
        // The small allowance absorbs rounding from adding dt repeatedly. A command timed exactly
        // at the limit does not run, as the loop ends first.
        if (seconds >= 0 && runTime + 1e-9 >= seconds)
            break;
        // Counted before the commands are checked, so frame 1 is due ahead of the first Step.
        ++frame;
        for (size_t i = 0; i < script.size(); ++i) {
            if (done[i])
                continue;
            // Frame and time lines can fall due in any mix, so the whole list is scanned, with
            // done marking those already run.
            bool due = script[i].frame >= 0 ? script[i].frame <= frame : script[i].at <= runTime + 1e-9;
            if (!due)
                continue;
            done[i] = true;
            if (!Console::Run(script[i].command).ok)
                ++m_FailedCommands;
        }
        m_Engine.Step(dt);
        runTime += dt;
        if (afterFrame)
            afterFrame(frame);
        // Tested after the hook, so the frame that asked to quit is still completed and passed on.
        if (m_Engine.quitRequested())
            break;
    }
    return 0;
}

} // namespace fen::app
