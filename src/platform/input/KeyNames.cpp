#include "platform/input/KeyNames.h"

#include <SDL2/SDL_scancode.h>
#include <SDL2/SDL_keyboard.h>

#include <cctype>

namespace fen {
namespace {

bool EqualLoose(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && a[i] == ' ')
            ++i;
        while (j < b.size() && b[j] == ' ')
            ++j;
        if (i == a.size() || j == b.size())
            return i == a.size() && j == b.size();
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[j])))
            return false;
        ++i;
        ++j;
    }
}

} // namespace

int KeyFromName(std::string_view name)
{
    if (name.empty())
        return kKeyNone;
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (EqualLoose(name, "Mouse" + std::to_string(b)))
            return kMouseKeyBase + b;
    for (int sc = 1; sc < SDL_NUM_SCANCODES; ++sc) {
        const char* sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
        if (sdlName && sdlName[0] != '\0' && EqualLoose(name, sdlName))
            return sc;
    }
    return kKeyNone;
}

std::string KeyName(int code)
{
    if (code >= kMouseKeyBase && code < kKeyCodeCount)
        return "Mouse" + std::to_string(code - kMouseKeyBase);
    if (code <= 0 || code >= SDL_NUM_SCANCODES)
        return {};
    const char* sdlName = SDL_GetScancodeName(static_cast<SDL_Scancode>(code));
    return sdlName ? std::string(sdlName) : std::string();
}

} // namespace fen
