#include "app/HeadlessRunner.h"

#include "platform/base/Log.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace fen::app {

bool LoadScript(const std::string& file, std::vector<ScriptLine>& out, std::string& error) {
    // A folder opens as a stream that reads nothing, which would run as an empty script.
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        error = file + ": is a folder, not a script file";
        return false;
    }
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string::npos)
            continue;
        nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        std::string where = file + ":" + std::to_string(number) + ": ";
        if (j.is_discarded() || !j.is_object()) {
            error = where + "malformed JSON";
            return false;
        }
        if (!j.contains("do") || !j["do"].is_string()) {
            error = where + "a line needs \"do\": \"console command\"";
            return false;
        }
        ScriptLine s;
        s.command = j["do"].get<std::string>();
        if (j.contains("frame") && j["frame"].is_number_integer() && j["frame"].get<long>() >= 0)
            s.frame = j["frame"].get<long>();
        else if (j.contains("at") && j["at"].is_number() && j["at"].get<double>() >= 0)
            s.at = j["at"].get<double>();
        else {
            error = where + "a line needs \"at\": seconds or \"frame\": n (not negative)";
            return false;
        }
        out.push_back(std::move(s));
    }
    return true;
}

int HeadlessRunner::Run(std::vector<ScriptLine> script) {
    // Commands keep their file order among those due at the same moment.
    std::stable_sort(script.begin(), script.end(), [](const ScriptLine& a, const ScriptLine& b) {
        double ka = a.frame >= 0 ? -1.0 : a.at, kb = b.frame >= 0 ? -1.0 : b.at;
        if (a.frame >= 0 && b.frame >= 0)
            return a.frame < b.frame;
        return ka < kb;
    });
    const float dt = m_Options.dt;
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
        if (seconds >= 0 && runTime + 1e-9 >= seconds)
            break;
        ++frame;
        for (size_t i = 0; i < script.size(); ++i) {
            if (done[i])
                continue;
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
        if (m_Engine.quitRequested())
            break;
    }
    return 0;
}

} // namespace fen::app
