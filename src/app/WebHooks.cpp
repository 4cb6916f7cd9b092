// The page's hooks into the running game (web/shell.html wraps them as window.fenlow):
// one console command at a time, and the report, both as JSON text.
#ifdef __EMSCRIPTEN__

#include "platform/core/Console.h"
#include "platform/core/Engine.h"
#include "platform/core/Report.h"

#include <emscripten/emscripten.h>
#include <nlohmann/json.hpp>

#include <string>

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* fenlow_command(const char* line) {
    static std::string text;
    fen::CommandResult r = fen::Console::Run(line ? line : "");
    text = nlohmann::json{{"ok", r.ok}, {"output", r.output}}.dump();
    return text.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* fenlow_report() {
    static std::string text;
    fen::Engine* engine = fen::Engine::Current();
    text = engine ? fen::Report::Build(*engine).dump() : std::string("null");
    return text.c_str();
}

} // extern "C"

#endif
