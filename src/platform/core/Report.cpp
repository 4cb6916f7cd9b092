/*
 * Gathers one JSON snapshot of a run from the engine's clock, scene and settings, the random seed
 * and the log, then adds what other code has registered. Providers sit in one map shared by the
 * whole process and are called while Build runs, so they report the state at that moment and not
 * at registration. The key decides where a value lands: objects under "game" are merged into one
 * object, other values become top-level entries.
 */
#include "platform/core/Report.h"

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/core/Scenes.h"
#include "platform/math/Random.h"
#include "platform/storage/Settings.h"

#include <map>

namespace fen::Report {

namespace {
// The function-local static is built on first use, so a section may be registered during the
// static initialisation of another source file.
std::map<std::string, std::function<nlohmann::json()>>& Sections() {
    static std::map<std::string, std::function<nlohmann::json()>> sections;
    return sections;
}
} // namespace

void SetSection(const std::string& key, std::function<nlohmann::json()> provider) {
    Sections()[key] = std::move(provider);
}
void RemoveSection(const std::string& key) { Sections().erase(key); }

nlohmann::json SettingsJson(const Settings& settings) {
    nlohmann::json out = nlohmann::json::object();
    for (const SettingEntry& s : settings.All()) {
        switch (s.kind) {
        case ESettingKind::Int: out[s.key] = s.intValue; break;
        case ESettingKind::Float: out[s.key] = s.floatValue; break;
        case ESettingKind::Text: out[s.key] = s.textValue; break;
        }
    }
    return out;
}

nlohmann::json Build(const Engine& engine) {
    Engine& e = const_cast<Engine&>(engine);
    nlohmann::json r;
    r["scene"] = e.scenes().activeScene();
    r["frames"] = e.time().frameCount;
    r["time"] = e.time().time;
    // With time at 12.5 and timeAtLevelLoad at 10, this reports 2.5.
    r["levelTime"] = e.time().time - e.time().timeAtLevelLoad;
    r["realTime"] = e.time().unscaledTime;
    r["heldTime"] = e.time().heldTime;
    r["timeScale"] = e.time().timeScale;
    // Whether the run ended because the game (or the console) asked to quit.
    r["quit"] = e.quitRequested();
    // The seed in use, given or picked at start-up, so any run can be replayed with --seed.
    r["seed"] = Random::GetSeed();
    r["settings"] = SettingsJson(e.settings());
    nlohmann::json log = nlohmann::json::array();
    for (const LogEntry& l : Log::ReportEntries())
        log.push_back({{"level", ToString(l.level)}, {"text", l.text}});
    r["log"] = log;
    nlohmann::json game = nlohmann::json::object();
    for (const auto& [key, provider] : Sections()) {
        // Calling an empty std::function would throw, so an empty provider counts as null and its
        // section is left out.
        nlohmann::json v = provider ? provider() : nlohmann::json();
        if (v.is_null())
            continue;
        if (key == "game" && v.is_object())
            game.update(v);
        else
            r[key] = v;
    }
    // Written even when nothing was merged, so "game" is then an empty object and not a missing
    // key.
    r["game"] = game;
    return r;
}

} // namespace fen::Report
