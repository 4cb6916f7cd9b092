#pragma once
// The player's own keys for actions: kept in the stored settings under "InputBindings" (a
// JSON object, action name -> list of key names) and laid over the designers' keys in the
// registry. The InputSettings asset itself is never changed.
#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class InputSettings;

class PlayerKeys {
public:
    static constexpr const char* StoredKey = "InputBindings";

    // Lays the stored keys over the registry's; entries naming an unknown action or key
    // are reported and left out.
    static void ApplyStored(InputSettings& settings);
    // Gives an action these keys and stores them. An unknown action or key name, or no
    // key at all, changes nothing and returns false with the reason in error.
    static bool Bind(std::string_view action, const std::vector<std::string>& keyNames, std::string& error);
    // Back to the designers' keys for every action, in memory and in the store.
    static void ResetAll();
    // "bind ACTION KEY...", "bind reset", "bind" (lists the actions and their keys).
    static void RegisterCommands();
};

} // namespace Korvane
