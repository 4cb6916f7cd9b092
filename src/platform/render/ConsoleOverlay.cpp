/*
 * Runs a text console over the game. HandleEvent edits the input line, Submit hands it to
 * Console::Run and stores the echo and output as unwrapped lines, and Draw wraps those afresh on
 * each call, so a change of width needs no stored layout.
 */
#include "platform/render/ConsoleOverlay.h"

#include "platform/core/Console.h"
#include "platform/input/InputSystem.h"
#include "platform/render/UiDrawList.h"

#include <SDL.h>

#include <algorithm>
#include <sstream>

namespace fen {

namespace {
// Counts stored lines before wrapping; AddLine drops the oldest beyond it.
constexpr size_t kMaxLines = 200;
constexpr int kShownLines = 16;
constexpr float kLineHeight = 18.0f;
constexpr float kTextSize = 15.0f;
constexpr const char* kFont = "DejaVuSansMono";
// Advance of one glyph of the monospaced font, as a share of its size.
constexpr float kAdvance = 0.602f;

// Counts the bytes that are not UTF-8 continuation bytes, so a two-byte letter counts once. Both
// ends must lie within the string.
size_t CodePoints(const std::string& s, size_t from, size_t to) {
    size_t n = 0;
    for (size_t i = from; i < to; ++i)
        n += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;
    return n;
}
} // namespace

// The 20 pixels are the margins Draw leaves, 10 on each side. A width of 1280 gives 1260 / 9.03,
// so 139 columns; a very narrow target still gets 1.
size_t ConsoleOverlay::Columns(int width) {
    const float usable = static_cast<float>(width) - 20.0f;
    return usable <= 0.0f ? 1 : std::max<size_t>(1, static_cast<size_t>(usable / (kTextSize * kAdvance)));
}

std::vector<std::string> ConsoleOverlay::Wrap(const std::string& line, size_t columns) {
    std::vector<std::string> out;
    columns = std::max<size_t>(columns, 1);
    size_t start = 0;
    // More than `columns` characters remain here, so the walk below ends inside the line, and each
    // pass moves start forward.
    while (CodePoints(line, start, line.size()) > columns) {
        // The byte after `columns` code points.
        size_t end = start;
        for (size_t n = 0; n < columns; ++n) {
            ++end;
            while (end < line.size() && (static_cast<unsigned char>(line[end]) & 0xC0) == 0x80)
                ++end;
        }
        // The search includes the byte at end, so a word that exactly fills the row stays whole:
        // "hello world" at 5 columns gives "hello" and "world".
        size_t cut = line.rfind(' ', end);
        // A space at or before start would give an empty piece or step backwards, so the text is
        // cut at the full width: "abcdefgh" at 3 columns gives "abc", "def", "gh".
        if (cut == std::string::npos || cut <= start) {
            out.push_back(line.substr(start, end - start));
            start = end;
        } else {
            out.push_back(line.substr(start, cut - start));
            // The space at the break is dropped.
            start = cut + 1;
        }
    }
    out.push_back(line.substr(start));
    return out;
}

void ConsoleOverlay::Open() {
    if (m_Open)
        return;
    m_Open = true;
    m_Recall = m_History.size();
    // Keys held when the console opens would otherwise stay held in the game.
    if (InputSystem* input = InputSystem::Current())
        input->state().ReleaseAll();
}

void ConsoleOverlay::Close() { m_Open = false; }

bool ConsoleOverlay::HandleEvent(const SDL_Event& e) {
    // The scancode names the physical key, so the toggle does not depend on the keyboard layout.
    if (e.type == SDL_KEYDOWN && e.key.keysym.scancode == SDL_SCANCODE_GRAVE) {
        // Repeats are swallowed without toggling, or holding the key would flip the console open
        // and shut.
        if (!e.key.repeat)
            m_Open ? Close() : Open();
        return true;
    }
    if (!m_Open)
        return false;
    switch (e.type) {
    case SDL_TEXTINPUT:
        // The backquote that toggled the console arrives as text too.
        for (const char* c = e.text.text; *c; ++c)
            if (*c != '`')
                m_Input += *c;
        return true;
    case SDL_KEYDOWN:
        switch (e.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Submit(); break;
        case SDLK_BACKSPACE: EraseLastCharacter(); break;
        // Closing keeps the typed text, which is there again on the next opening.
        case SDLK_ESCAPE: Close(); break;
        case SDLK_UP: Recall(-1); break;
        case SDLK_DOWN: Recall(+1); break;
        // Half a screen back or forth through what scrolled off the top.
        case SDLK_PAGEUP: m_Scroll += kShownLines / 2; break;
        // m_Scroll is unsigned, so it is compared before subtracting: from 5, a step of 8 lands on
        // 0.
        case SDLK_PAGEDOWN: m_Scroll = m_Scroll > kShownLines / 2 ? m_Scroll - kShownLines / 2 : 0; break;
        default: break;
        }
        return true;
    case SDL_KEYUP: return true;
    default: return false;
    }
}

void ConsoleOverlay::EraseLastCharacter() {
    // Remove a whole UTF-8 sequence: continuation bytes are 10xxxxxx.
    while (!m_Input.empty()) {
        unsigned char last = static_cast<unsigned char>(m_Input.back());
        m_Input.pop_back();
        if ((last & 0xC0) != 0x80)
            break;
    }
}

// With three entries and m_Recall at 3, Up shows entry 2, the newest, and Down returns to 3, an
// empty line. Each step replaces whatever was typed.
void ConsoleOverlay::Recall(int step) {
    if (m_History.empty())
        return;
    if (step < 0 && m_Recall > 0)
        --m_Recall;
    else if (step > 0 && m_Recall < m_History.size())
        ++m_Recall;
    m_Input = m_Recall < m_History.size() ? m_History[m_Recall] : std::string();
}

void ConsoleOverlay::AddLine(std::string line) {
    m_Lines.push_back(std::move(line));
    while (m_Lines.size() > kMaxLines)
        m_Lines.pop_front();
}

void ConsoleOverlay::Submit() {
    std::string line = std::move(m_Input);
    // A moved-from string has no specified content, so it is cleared explicitly.
    m_Input.clear();
    if (line.find_first_not_of(" \t") == std::string::npos)
        return;
    // Running the same line twice in a row stores it once.
    if (m_History.empty() || m_History.back() != line)
        m_History.push_back(line);
    m_Recall = m_History.size();
    m_Scroll = 0;
    // Echoed before running so that the command stands above its output.
    AddLine("> " + line);
    CommandResult r = Console::Run(line);
    std::istringstream text(r.output);
    // Each line of a failed command gets the prefix, because Draw recognises errors by it. Empty
    // output adds nothing.
    for (std::string out; std::getline(text, out);)
        AddLine(r.ok ? out : "error: " + out);
}

void ConsoleOverlay::Draw(UiDrawList& out, int width, int height) const {
    if (!m_Open)
        return;
    const float w = static_cast<float>(width);
    const float panel = std::min(static_cast<float>(height), kLineHeight * (kShownLines + 1) + 16.0f);
    out.AddRect({0.0f, 0.0f, w, panel}, {0.05f, 0.06f, 0.08f, 0.85f});
    out.AddRect({0.0f, panel - 2.0f, w, 2.0f}, {0.9f, 0.75f, 0.3f, 1.0f});
    // The newest lines that fit, each wrapped to the width, m_Scroll wrapped lines back.
    const size_t columns = Columns(width);
    std::vector<std::pair<std::string, bool>> pieces;
    // Walks from newest to oldest and stops once the scroll offset plus one page is covered. The
    // error flag comes from the whole line, so its wrapped continuations share the colour.
    for (auto it = m_Lines.rbegin();
         it != m_Lines.rend() && pieces.size() < m_Scroll + static_cast<size_t>(kShownLines); ++it) {
        const bool error = it->rfind("error: ", 0) == 0;
        std::vector<std::string> wrapped = Wrap(*it, columns);
        for (auto p = wrapped.rbegin(); p != wrapped.rend(); ++p)
            pieces.emplace_back(std::move(*p), error);
    }
    // Scrolled no further back than the oldest line.
    const size_t page = static_cast<size_t>(kShownLines);
    // With 40 pieces the skip is at most 24; with fewer than a page it is 0, which also avoids
    // unsigned wrap-around.
    const size_t skip = std::min(m_Scroll, pieces.size() > page ? pieces.size() - page : 0);
    std::vector<std::pair<std::string, bool>> shown(
        pieces.begin() + static_cast<std::ptrdiff_t>(skip),
        pieces.begin() + static_cast<std::ptrdiff_t>(std::min(pieces.size(), skip + static_cast<size_t>(kShownLines))));
    float y = 8.0f;
    // The pieces are newest first, so going backwards puts the oldest at the top.
    for (auto it = shown.rbegin(); it != shown.rend(); ++it, y += kLineHeight) {
        const glm::vec4 colour = it->second ? glm::vec4(1.0f, 0.45f, 0.4f, 1.0f) : glm::vec4(0.85f, 0.88f, 0.9f, 1.0f);
        out.AddText({10.0f, y, w - 20.0f, kLineHeight}, it->first, kTextSize, colour, ETextAlign::Left,
                    ETextVAlign::Top, kFont);
    }
    // On a full panel of 322 this is 296, just where the sixteenth output row ends.
    y = panel - kLineHeight - 8.0f;
    out.AddText({10.0f, y, w - 20.0f, kLineHeight}, "] " + m_Input + "_", kTextSize, {1.0f, 0.85f, 0.45f, 1.0f},
                ETextAlign::Left, ETextVAlign::Top, kFont);
}

} // namespace fen
