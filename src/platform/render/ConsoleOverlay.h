#pragma once
// The developer console typed in the window: the backquote key opens and closes it,
// Enter runs the line through the console's commands, Up/Down walk the history,
// Page Up/Down scroll back through the output.
// While it is open the keyboard is the console's and the game sees none of it.
#include <deque>
#include <string>
#include <vector>

union SDL_Event;

namespace fen {

class UiDrawList;

class ConsoleOverlay {
public:
    // True when the event belongs to the console (the game must not see it).
    bool HandleEvent(const SDL_Event& event);
    void Open();
    void Close();
    bool open() const { return m_Open; }

    // The line being typed and the scroll-back, newest last.
    const std::string& input() const { return m_Input; }
    const std::deque<std::string>& lines() const { return m_Lines; }

    // Paints the console over the top part of a width x height target; lines longer than
    // the width are wrapped, not cut.
    void Draw(UiDrawList& out, int width, int height) const;

    // A line cut into pieces of at most `columns` characters (UTF-8 aware), at a space
    // where there is one; an empty line stays one empty piece.
    static std::vector<std::string> Wrap(const std::string& line, size_t columns);
    // Characters of the console's font that fit across a target this wide.
    static size_t Columns(int width);

private:
    void Submit();
    void Recall(int step);
    void AddLine(std::string line);
    void EraseLastCharacter();

    bool m_Open = false;
    std::string m_Input;
    std::deque<std::string> m_Lines;
    std::vector<std::string> m_History;
    // Index into m_History while recalling; m_History.size() means the fresh line.
    size_t m_Recall = 0;
    // Wrapped lines scrolled back from the newest (Page Up / Page Down).
    size_t m_Scroll = 0;
};

} // namespace fen
