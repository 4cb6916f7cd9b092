/*
 * Keeps a process-wide table of named commands and runs text lines against it. Run splits a line
 * into words, finds the command by the first and passes it the rest; failures are logged and also
 * returned to the caller.
 */
#include "platform/core/Console.h"

#include "platform/base/Log.h"

#include <map>

namespace fen::Console {

namespace {
struct Command {
    std::string help;
    CommandFn fn;
};
// A local static is built on first use, so commands can be registered even during static
// initialisation of other files. The map keeps names sorted, which gives List its order.
std::map<std::string, Command>& Commands() {
    static std::map<std::string, Command> commands;
    return commands;
}
} // namespace

void Register(const std::string& name, const std::string& help, CommandFn fn) {
    Commands()[name] = {help, std::move(fn)};
}
void Unregister(const std::string& name) { Commands().erase(name); }

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> out;
    std::string cur;
    bool quoted = false, any = false;
    // Quotes group blanks and are dropped: say "a b" yields say and a b. The any flag remembers
    // that a quote was seen, so "" still yields an empty argument. An unclosed quote runs to the
    // end of the line.
    for (char ch : line) {
        if (ch == '"') {
            quoted = !quoted;
            any = true;
        } else if ((ch == ' ' || ch == '\t') && !quoted) {
            if (any || !cur.empty())
                out.push_back(cur);
            cur.clear();
            any = false;
        } else {
            cur += ch;
        }
    }
    if (any || !cur.empty())
        out.push_back(cur);
    return out;
}

CommandResult Run(const std::string& line) {
    std::vector<std::string> args = Split(line);
    // A blank line counts as success.
    if (args.empty())
        return CommandResult::Ok();
    auto it = Commands().find(args[0]);
    if (it == Commands().end()) {
        std::string text = "Unknown console command: " + args[0];
        Log::Error(text);
        return CommandResult::Fail(text);
    }
    args.erase(args.begin());
    // A copy runs: a command may register commands (its own name included) while it runs,
    // which would otherwise free the very function object that is executing.
    const CommandFn fn = it->second.fn;
    CommandResult r = fn(args);
    if (!r.ok)
        Log::Error("Console: " + line + ": " + r.output);
    return r;
}

std::vector<std::pair<std::string, std::string>> List() {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [name, c] : Commands())
        out.emplace_back(name, c.help);
    return out;
}

} // namespace fen::Console
