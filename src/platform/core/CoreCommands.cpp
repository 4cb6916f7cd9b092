/*
 * Registers the built-in console commands that inspect and steer the running game. Commands that
 * need an engine are wrapped by OnEngine, which finds the current one at the moment the command
 * runs. Handlers check their arguments and answer with a CommandResult; dump and report also print
 * their JSON to standard output. RegisterCoreCommands has to run before any of these names can be
 * used.
 */
#include "platform/core/CoreTypes.h"
#include "platform/base/JsonText.h"

#include "platform/base/Parse.h"
#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"
#include "platform/core/SceneBuilder.h"
#include "platform/core/Scenes.h"
#include "platform/storage/Settings.h"

#include <iostream>

namespace fen {

namespace {

CommandResult Prefs(Engine& e, const std::vector<std::string>& a) {
    Settings& s = e.settings();
    if (a.empty())
        return CommandResult::Fail("usage: prefs get KEY | set KEY VALUE [int|float|text] | list | reset");
    if (a[0] == "list")
        return CommandResult::Ok(JsonText(Report::SettingsJson(s)));
    if (a[0] == "reset") {
        s.DeleteAll();
        return CommandResult::Ok("settings cleared");
    }
    if (a[0] == "get" && a.size() == 2) {
        // The stored entry's kind decides how the value is printed. std::to_string gives floats
        // six decimals, so 0.5 comes back as 0.500000.
        for (const SettingEntry& x : s.All())
            if (x.key == a[1])
                return CommandResult::Ok(x.kind == ESettingKind::Int     ? std::to_string(x.intValue)
                                         : x.kind == ESettingKind::Float ? std::to_string(x.floatValue)
                                                                         : x.textValue);
        return CommandResult::Fail("no setting " + a[1]);
    }
    if (a[0] == "set" && (a.size() == 3 || a.size() == 4)) {
        std::string kind = a.size() == 4 ? a[3] : "";
        // Without a kind, the value picks its own: what ParseInt accepts is stored as an int, what
        // only ParseFloat accepts as a float, and the rest as text. The parses in the conditions
        // are only probes; the chosen branch parses again before storing. An explicit kind
        // overrides this, so 5 with float is stored as a float and 5 with text as a string. A
        // value that does not parse as the named kind ends in the "could not store" failure.
        int i = 0;
        float f = 0;
        bool ok;
        if (kind == "text" || (kind.empty() && !ParseInt(a[2], i) && !ParseFloat(a[2], f)))
            ok = s.SetString(a[1], a[2]);
        else if (kind == "float" || (kind.empty() && !ParseInt(a[2], i)))
            ok = ParseFloat(a[2], f) && s.SetFloat(a[1], f);
        else if (kind == "int" || kind.empty())
            ok = ParseInt(a[2], i) && s.SetInt(a[1], i);
        else
            return CommandResult::Fail("unknown kind " + kind + " (int, float or text)");
        return ok ? CommandResult::Ok() : CommandResult::Fail("could not store " + a[1]);
    }
    return CommandResult::Fail("usage: prefs get KEY | set KEY VALUE [int|float|text] | list | reset");
}

// The commands are registered once for the process and act on the running engine; with
// none they fail instead of reaching through a null engine.
CommandFn OnEngine(std::function<CommandResult(Engine&, const std::vector<std::string>&)> fn) {
    // The wrapper holds only the function and asks for the engine on each run, so a command
    // registered once does not keep a pointer to an engine that has since gone.
    return [fn = std::move(fn)](const std::vector<std::string>& a) {
        Engine* e = Engine::Current();
        return e ? fn(*e, a) : CommandResult::Fail("no engine");
    };
}

} // namespace

void RegisterCoreCommands() {
    Console::Register("timescale", "timescale X: sets the game's time scale",
                      OnEngine([](Engine& e, const std::vector<std::string>& a) {
                          float v = 0;
                          // The order matters: the argument count is checked before a[0] is
                          // touched, and v is compared only after it has been parsed. Zero is
                          // allowed.
                          if (a.size() != 1 || !ParseFloat(a[0], v) || v < 0 || v > kMaxTimeScale)
                              return CommandResult::Fail("usage: timescale X (a number from 0 to 100)");
                          e.time().timeScale = v;
                          return CommandResult::Ok();
                      }));
    Console::Register("scene", "scene NAME: loads a scene at the end of the frame",
                      OnEngine([](Engine& e, const std::vector<std::string>& a) {
                          if (a.size() != 1)
                              return CommandResult::Fail("usage: scene NAME");
                          // Success here means the request was passed on, not that the scene has
                          // loaded.
                          e.scenes().LoadScene(a[0]);
                          return CommandResult::Ok();
                      }));
    Console::Register("dump", "dump [PATH]: prints the scene tree, or one object's subtree, as JSON",
                      OnEngine([](Engine& e, const std::vector<std::string>& a) {
                          std::vector<GameObject*> roots = e.RootObjects();
                          if (!a.empty()) {
                              GameObject* go = e.Find(a[0]);
                              if (!go)
                                  return CommandResult::Fail("no object at " + a[0]);
                              // The list of roots is replaced by the one found object, so a
                              // subtree and the whole scene go through the same Dump call.
                              roots = {go};
                          }
                          std::string text = JsonText(SceneBuilder::Dump(roots));
                          // endl flushes, so a program reading the output gets the JSON at once.
                          // The same text is returned as the command's output.
                          std::cout << text << std::endl;
                          return CommandResult::Ok(text);
                      }));
    Console::Register("prefs", "prefs get KEY | set KEY VALUE [int|float|text] | list | reset", OnEngine(Prefs));
    Console::Register("report", "report: writes the current report as one JSON line to standard output",
                      OnEngine([](Engine& e, const std::vector<std::string>&) {
                          std::string text = JsonText(Report::Build(e));
                          std::cout << text << std::endl;
                          return CommandResult::Ok(text);
                      }));
    // Registered without OnEngine because it needs only the command table, so it also works when
    // no engine is running.
    Console::Register("help", "help: lists the commands, one line each", [](const std::vector<std::string>&) {
        std::string out;
        // The test for a help text that starts with its name also looks at the next character. For
        // "timescale X: ..." that is a blank, so the text is used as it is; a command named "time"
        // with the same help would meet an "s" and get "time: " in front. The size comparison
        // comes first so that a help text equal to the name is not indexed past its end.
        for (const auto& [name, help] : Console::List()) {
            // Most help texts begin with their usage ("timescale X: ..."); the others get the name.
            const bool named = help.rfind(name, 0) == 0 &&
                               (help.size() == name.size() || help[name.size()] == ' ' || help[name.size()] == ':');
            out += (named ? help : name + ": " + help) + "\n";
        }
        // Drops the last newline; pop_back on an empty string would be undefined.
        if (!out.empty())
            out.pop_back();
        return CommandResult::Ok(out);
    });
    Console::Register("quit", "quit: ends the run after this frame",
                      OnEngine([](Engine& e, const std::vector<std::string>&) {
                          e.RequestQuit();
                          return CommandResult::Ok();
                      }));
}

} // namespace fen
