#pragma once
// Developer console: named commands registered by any layer, run from the headless
// script or typed in the game.
#include <functional>
#include <string>
#include <vector>

namespace fen {

struct CommandResult {
    bool ok = true;
    std::string output; // printed on success, or the error text
    static CommandResult Ok(std::string text = {}) { return {true, std::move(text)}; }
    static CommandResult Fail(std::string text) { return {false, std::move(text)}; }
};

using CommandFn = std::function<CommandResult(const std::vector<std::string>& args)>;

namespace Console {
// A second registration of a name replaces the first (a layer re-registering after a reload).
void Register(const std::string& name, const std::string& help, CommandFn fn);
void Unregister(const std::string& name);
// Runs one command line ("timescale 0.5"). An unknown command or a failure is written
// to the error log and returned as a failure.
CommandResult Run(const std::string& line);
std::vector<std::string> Split(const std::string& line);
std::vector<std::pair<std::string, std::string>> List();
} // namespace Console

} // namespace fen
