/*
 * Keeps the player's key choices in two places that have to agree: a JSON text in the preferences,
 * and playerKeys with hasPlayerKeys on the actions in memory. ApplyStored carries the text into
 * memory, Bind writes both and ResetAll clears both. The console command splits its words into an
 * action and key names, then leaves the checking of those names to Bind. Keys are stored as names
 * and turned back into codes on loading.
 */
#include "kit/input/PlayerKeys.h"

#include "kit/input/InputSettings.h"
#include "platform/base/Log.h"
#include "platform/core/Console.h"
#include "platform/core/Prefs.h"
#include "platform/input/KeyNames.h"

#include <nlohmann/json.hpp>

namespace Korvane {

namespace {

// The result is an object in every case, empty when nothing usable is stored, so callers can
// iterate it or assign by action name without checking its type.
nlohmann::json StoredBindings() {
    const std::string text = fen::Prefs::GetString(PlayerKeys::StoredKey, "");
    if (text.empty())
        return nlohmann::json::object();
    // With exceptions switched off, broken text gives a discarded value, which fails the object
    // test below just as a valid array or number does.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        fen::Log::Error(std::string("Stored key bindings are not readable; using the default keys: ") +
                        PlayerKeys::StoredKey);
        return nlohmann::json::object();
    }
    return j;
}

std::string KeyList(const std::vector<int>& codes) {
    std::string out;
    for (int code : codes) {
        if (!out.empty())
            out += ", ";
        out += fen::KeyName(code);
    }
    return out.empty() ? "(none)" : out;
}

// The longest run of leading words that names an action, so "bind Reload Weapon R" works
// without quotes; 0 when none does.
size_t ActionWords(const std::vector<std::string>& args) {
    std::string name;
    size_t found = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        name += (i ? " " : "") + args[i];
        // The loop goes on after a match so that a longer name wins. For "Reload Weapon R" the
        // match at i = 1 sets found to 2, the third word matches nothing, and R is left over as
        // the key.
        if (InputSettings::FindAction(name))
            found = i + 1;
    }
    return found;
}

// Key names from words: at each word the longest run that names a key, so "Left Shift" and
// "Gamepad A" need no quotes; a run naming none is returned whole as the unknown name.
std::vector<std::string> KeyNames(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (size_t i = 0; i < words.size();) {
        size_t end = i;
        std::string name, found;
        // For "Left Shift R" a match at j = 1 sets end to 2, replacing any shorter match on "Left"
        // alone, and the next search starts at "R".
        for (size_t j = i; j < words.size(); ++j) {
            name += (j > i ? " " : "") + words[j];
            if (fen::KeyFromName(name) != fen::kKeyNone) {
                found = name;
                end = j + 1;
            }
        }
        // No run starting here names a key, so this single word is passed on and the search
        // resumes at the next one. Bind then refuses it by name.
        if (end == i) {
            out.push_back(words[i]);
            ++i;
        } else {
            out.push_back(found);
            i = end;
        }
    }
    return out;
}

fen::CommandResult BindCommand(const std::vector<std::string>& args) {
    if (!InputSettings::rawInstance())
        return fen::CommandResult::Fail("no input settings");
    if (args.empty()) {
        std::string out;
        for (const ActionData& a : InputSettings::ActionDB())
            out += a.name + ": " + KeyList(a.activeKeys()) + (a.hasPlayerKeys ? " (player)" : "") + "\n";
        return fen::CommandResult::Ok(out);
    }
    // Counts as the reset command only when it is the sole argument; with more words after it,
    // "reset" is looked up as part of an action name.
    if (args.size() == 1 && args[0] == "reset") {
        PlayerKeys::ResetAll();
        return fen::CommandResult::Ok("every action has its default keys");
    }
    const size_t words = ActionWords(args);
    if (words == 0)
        return fen::CommandResult::Fail("unknown action \"" + args[0] + "\" (usage: bind ACTION KEY... | bind reset)");
    std::string action;
    for (size_t i = 0; i < words; ++i)
        action += (i ? " " : "") + args[i];
    // With no words left after the action this list is empty, and Bind supplies the error asking
    // for a key.
    const std::vector<std::string> keys = KeyNames({args.begin() + static_cast<std::ptrdiff_t>(words), args.end()});
    std::string error;
    if (!PlayerKeys::Bind(action, keys, error))
        return fen::CommandResult::Fail(error);
    // The lookup can be dereferenced because Bind has just succeeded with the same action name.
    return fen::CommandResult::Ok(action + ": " + KeyList(InputSettings::FindAction(action)->activeKeys()));
}

} // namespace

void PlayerKeys::ApplyStored(InputSettings& settings) {
    const nlohmann::json stored = StoredBindings();
    // Cleared for all actions first, so that one without a stored entry falls back to its default
    // keys even when this runs again on the same settings.
    for (ActionData& a : settings.actionDatabase) {
        a.hasPlayerKeys = false;
        a.playerKeys.clear();
    }
    for (const auto& [name, keys] : stored.items()) {
        ActionData* action = nullptr;
        for (ActionData& a : settings.actionDatabase)
            if (a.name == name && !action)
                action = &a;
        if (!action || !keys.is_array()) {
            fen::Log::Error("Stored key binding for an unknown action is left out: " + name);
            continue;
        }
        std::vector<int> codes;
        for (const nlohmann::json& k : keys) {
            // An element that is not a string is treated as an unknown key, which avoids the
            // exception that get would throw on a wrong type.
            const int code = k.is_string() ? fen::KeyFromName(k.get<std::string>()) : fen::kKeyNone;
            if (code == fen::kKeyNone)
                fen::Log::Error("Stored key binding names an unknown key and is left out: " + name + " " + k.dump());
            else
                codes.push_back(code);
        }
        action->playerKeys = std::move(codes);
        action->hasPlayerKeys = true;
    }
}

bool PlayerKeys::Bind(std::string_view actionName, const std::vector<std::string>& keyNames, std::string& error) {
    ActionData* action = InputSettings::FindAction(actionName);
    if (!action) {
        error = "unknown action \"" + std::string(actionName) + "\"";
        return false;
    }
    if (keyNames.empty()) {
        error = "bind " + action->name + ": name at least one key";
        return false;
    }
    // Codes and names are gathered in local lists first, so an unknown key late in the list
    // returns before the store or the action has been touched.
    std::vector<int> codes;
    nlohmann::json names = nlohmann::json::array();
    for (const std::string& k : keyNames) {
        const int code = fen::KeyFromName(k);
        if (code == fen::kKeyNone) {
            error = "unknown key \"" + k + "\"";
            return false;
        }
        codes.push_back(code);
        // Stored by name: key numbers are the engine's business and may change.
        names.push_back(fen::KeyName(code));
    }
    // The whole stored object is read and written back, which keeps the entries of other actions;
    // this action's entry is replaced, not extended.
    nlohmann::json stored = StoredBindings();
    stored[action->name] = names;
    if (!fen::Prefs::SetString(StoredKey, stored.dump()))
        fen::Log::Error(std::string("Key binding could not be stored; it lasts until the game ends: ") + action->name);
    action->playerKeys = std::move(codes);
    action->hasPlayerKeys = true;
    return true;
}

void PlayerKeys::ResetAll() {
    fen::Prefs::DeleteKey(StoredKey);
    // Deleting the stored text does not reach the actions already loaded, so their player keys are
    // cleared here as well.
    for (ActionData& a : InputSettings::ActionDB()) {
        a.hasPlayerKeys = false;
        a.playerKeys.clear();
    }
}

void PlayerKeys::RegisterCommands() {
    fen::Console::Register("bind",
                           "bind ACTION KEY...: the player's keys for an action (stored); bind reset; bind lists them",
                           BindCommand);
}

} // namespace Korvane
