/*
 * Translates between key names and one integer code range that holds scancodes, mouse buttons and
 * gamepad buttons. Names are reduced to a normal form both when the lookup table is built and when
 * it is queried, so the two sides always compare alike. The reverse direction skips the table and
 * picks the name's source by code range.
 */
#include "platform/input/KeyNames.h"

#include "platform/input/GamepadMapping.h"

#include <SDL2/SDL_scancode.h>
#include <SDL2/SDL_keyboard.h>

#include <cctype>
#include <functional>
#include <unordered_map>

namespace fen {
namespace {

struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Lower case without spaces, so "Left Shift", "left shift" and "LeftShift" meet.
// Returns false for names too long to be a key's.
bool Normalise(std::string_view name, char (&out)[40], std::string_view& result) {
    // Spaces take no room: up to 40 other characters fit, and a 41st fails. The result points into
    // the caller's buffer, so it lasts only until that buffer is reused.
    size_t n = 0;
    for (char c : name) {
        if (c == ' ')
            continue;
        if (n == sizeof(out))
            return false;
        out[n++] = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    result = std::string_view(out, n);
    return true;
}

const std::unordered_map<std::string, int, StringHash, std::equal_to<>>& Table() {
    // Built on the first lookup and shared from then on.
    static const auto table = [] {
        std::unordered_map<std::string, int, StringHash, std::equal_to<>> t;
        char buffer[40];
        std::string_view key;
        // Runs downwards because assignment overwrites: the lowest code is written last and stays.
        for (int sc = SDL_NUM_SCANCODES - 1; sc >= 1; --sc) {
            const char* sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
            // Lower codes win when two keys share a name.
            if (sdlName && sdlName[0] != '\0' && Normalise(sdlName, buffer, key))
                t[std::string(key)] = sc;
        }
        for (int b = 0; b < kMouseButtonCount; ++b)
            t["mouse" + std::to_string(b)] = kMouseKeyBase + b;
        for (int b = 0; b < kGamepadKeyCount; ++b)
            if (Normalise(GamepadButtonName(b), buffer, key))
                t[std::string(key)] = kGamepadKeyBase + b;
        return t;
    }();
    return table;
}

} // namespace

int KeyFromName(std::string_view name) {
    char buffer[40];
    std::string_view key;
    // The second empty check catches names made only of spaces.
    if (name.empty() || !Normalise(name, buffer, key) || key.empty())
        return kKeyNone;
    const auto& table = Table();
    auto it = table.find(key);
    return it == table.end() ? kKeyNone : it->second;
}

std::string KeyName(int code) {
    // Mouse codes are 512 to 516 and gamepad codes 517 to 531, so 514 gives "Mouse2" and 517 the
    // gamepad button of index 0.
    if (code >= kMouseKeyBase && code < kKeyCodeCount)
        return code < kGamepadKeyBase ? "Mouse" + std::to_string(code - kMouseKeyBase)
                                      : std::string(GamepadButtonName(code - kGamepadKeyBase));
    if (code <= 0 || code >= SDL_NUM_SCANCODES)
        return {};
    const char* sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return sdlName ? std::string(sdlName) : std::string();
}

} // namespace fen
