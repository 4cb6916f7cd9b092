// Console commands that drive the input layer exactly as a person would: keys, mouse,
// named axes and buttons, touches. Scripts and tests play through them.
#include "platform/base/Parse.h"
#include "platform/core/Console.h"
#include "platform/input/InputSystem.h"

#include <cmath>
#include <optional>

namespace fen {
namespace {

// Rebuilds a name that was split at spaces, from the half-open range [from, to). For "key down
// Left Shift" the words from index 1 on give "Left Shift".
std::string Join(const std::vector<std::string>& args, size_t from, size_t to) {
    std::string out;
    for (size_t i = from; i < to && i < args.size(); ++i) {
        if (!out.empty())
            out += ' ';
        out += args[i];
    }
    return out;
}

// "down" -> true, "up" -> false.
std::optional<bool> ParseDirection(const std::string& word) {
    if (word == "down")
        return true;
    if (word == "up")
        return false;
    return std::nullopt;
}

// Looked up per command, because the commands can be registered and run while no input system
// exists.
InputState* StateOrNull() { return InputSystem::Current() ? &InputSystem::Current()->state() : nullptr; }

CommandResult KeyCommand(const std::vector<std::string>& args) {
    InputState* in = StateOrNull();
    if (!in)
        return CommandResult::Fail("no input system");
    // The word count is tested before args[0] is read; a bad direction and a missing name both end
    // up as an empty optional and the usage text.
    const auto dir = args.size() >= 2 ? ParseDirection(args[0]) : std::nullopt;
    if (!dir)
        return CommandResult::Fail("usage: key down|up NAME");
    const std::string name = Join(args, 1, args.size());
    const int code = KeyFromName(name);
    if (code == kKeyNone)
        return CommandResult::Fail("unknown key \"" + name + "\"");
    in->SetKey(code, *dir);
    return CommandResult::Ok();
}

CommandResult MouseCommand(const std::vector<std::string>& args) {
    InputState* in = StateOrNull();
    if (!in)
        return CommandResult::Fail("no input system");
    const char* usage = "usage: mouse move DX DY | mouse pos X Y | mouse down|up BUTTON | mouse wheel N";
    if (args.size() == 3 && (args[0] == "move" || args[0] == "pos")) {
        const auto x = ParseFloat(args[1]);
        const auto y = ParseFloat(args[2]);
        if (!x || !y)
            return CommandResult::Fail(usage);
        // "move" adds to the movement the mouse axes report and shifts the pointer, while "pos"
        // places the pointer without producing any movement.
        if (args[0] == "move")
            in->MoveMouse({*x, *y});
        else
            in->SetMousePosition({*x, *y});
        return CommandResult::Ok();
    }
    if (args.size() == 2 && args[0] == "wheel") {
        const auto n = ParseFloat(args[1]);
        if (!n)
            return CommandResult::Fail(usage);
        in->ScrollWheel(*n);
        return CommandResult::Ok();
    }
    // Reached by two-word forms other than "wheel", so an unknown first word fails in
    // ParseDirection. The button range is checked here because SetMouseButton ignores a bad number
    // silently, and the script would see success.
    if (args.size() == 2) {
        const auto dir = ParseDirection(args[0]);
        const auto b = ParseInt(args[1]);
        if (!dir || !b || *b < 0 || *b >= kMouseButtonCount)
            return CommandResult::Fail(usage);
        in->SetMouseButton(*b, *dir);
        return CommandResult::Ok();
    }
    return CommandResult::Fail(usage);
}

CommandResult AxisCommand(const std::vector<std::string>& args) {
    InputState* in = StateOrNull();
    if (!in)
        return CommandResult::Fail("no input system");
    // The last word is the value and everything before it the name: "axis Gamepad Left X 0.5" sets
    // "Gamepad Left X" to 0.5. The value stays until something else sets it, except on the mouse
    // axes, which each Sample overwrites.
    const auto v = args.size() >= 2 ? ParseFloat(args.back()) : std::nullopt;
    if (!v)
        return CommandResult::Fail("usage: axis NAME VALUE");
    in->SetAxis(Join(args, 0, args.size() - 1), *v);
    return CommandResult::Ok();
}

CommandResult ButtonCommand(const std::vector<std::string>& args) {
    InputState* in = StateOrNull();
    if (!in)
        return CommandResult::Fail("no input system");
    const auto dir = args.size() >= 2 ? ParseDirection(args[0]) : std::nullopt;
    if (!dir)
        return CommandResult::Fail("usage: button down|up NAME");
    // An unknown name is accepted and creates the button, unlike a key name, which must exist.
    in->SetButton(Join(args, 1, args.size()), *dir);
    return CommandResult::Ok();
}

CommandResult TouchCommand(const std::vector<std::string>& args) {
    InputState* in = StateOrNull();
    if (!in)
        return CommandResult::Fail("no input system");
    const char* usage = "usage: touch down|move|up ID X Y";
    if (args.size() != 4)
        return CommandResult::Fail(usage);
    const auto id = ParseInt(args[1]);
    const auto x = ParseFloat(args[2]);
    const auto y = ParseFloat(args[3]);
    // Negative ids are refused because the mapping below counts downwards from -1000; an id of -1
    // would land on -999, outside the script range.
    if (!id || *id < 0 || !x || !y)
        return CommandResult::Fail(usage);
    // Script fingers get their own id range so they never meet real ones.
    const int64_t source = -1000 - static_cast<int64_t>(*id);
    if (args[0] == "down")
        in->TouchDown(source, {*x, *y});
    else if (args[0] == "move")
        in->TouchMove(source, {*x, *y});
    else if (args[0] == "up")
        in->TouchUp(source, {*x, *y});
    else
        return CommandResult::Fail(usage);
    return CommandResult::Ok();
}

} // namespace

// The handlers hold no state and fetch the input system when run, so registration does not depend
// on one existing.
void RegisterInputCommands() {
    Console::Register("key", "key down|up NAME: press or release a key (SDL names, Mouse0..Mouse4)", KeyCommand);
    Console::Register("mouse", "mouse move DX DY | pos X Y | down|up BUTTON | wheel N (pixels, y up)", MouseCommand);
    Console::Register("axis", "axis NAME VALUE: set a named input axis", AxisCommand);
    Console::Register("button", "button down|up NAME: press or release a named input button", ButtonCommand);
    Console::Register("touch", "touch down|move|up ID X Y: a scripted finger (pixels, y up)", TouchCommand);
}

} // namespace fen
