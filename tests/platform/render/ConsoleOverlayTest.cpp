/*
 * Drives a ConsoleOverlay with hand-built SDL events and checks which ones it consumes, what its
 * input line and scrollback hold, and what it draws. Text events fill the input line; Return runs
 * it through the Console command registry, and the output or error is added to lines(). Draw turns
 * that state into Text commands in a UiDrawList, which the tests read back. The registry outlives
 * a single test, so commands registered here are unregistered again. The overlay must be open
 * before it accepts typing.
 */
#include "platform/core/Console.h"
#include "platform/render/ConsoleOverlay.h"
#include "platform/render/UiDrawList.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace fen {
namespace {

SDL_Event Key(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    return e;
}

SDL_Event Text(const char* text) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Copies at most one byte less than the buffer holds, so the zeroed event keeps its
    // terminating null; longer text is cut.
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

const SDL_Event kBackquote = Key(SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE);

class ConsoleOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Repeats its word on two lines, which shows that output is split at newlines, and fails
        // on any other argument count to exercise the error path.
        Console::Register("twice", "twice WORD", [](const std::vector<std::string>& a) {
            return a.size() == 1 ? CommandResult::Ok(a[0] + "\n" + a[0]) : CommandResult::Fail("twice takes one word");
        });
    }
    void TearDown() override { Console::Unregister("twice"); }

    // Sends the text as one event, then Return to run it; call Open first.
    void Type(const char* text) {
        console.HandleEvent(Text(text));
        console.HandleEvent(Key(SDLK_RETURN));
    }

    ConsoleOverlay console;
};

// HandleEvent returns true when the overlay keeps an event from the game.
TEST_F(ConsoleOverlayTest, KeyboardIsTheGamesUntilTheBackquoteOpensIt) {
    EXPECT_FALSE(console.HandleEvent(Key(SDLK_w, SDL_SCANCODE_W)));
    EXPECT_FALSE(console.HandleEvent(Text("w")));
    EXPECT_TRUE(console.HandleEvent(kBackquote));
    ASSERT_TRUE(console.open());
    // The key that opens the overlay also arrives as text; its backquote is dropped, so the input
    // holds just w.
    EXPECT_TRUE(console.HandleEvent(Text("`w")));
    EXPECT_TRUE(console.HandleEvent(Key(SDLK_w, SDL_SCANCODE_W)));
    EXPECT_TRUE(console.HandleEvent(Key(SDLK_w, SDL_SCANCODE_W, SDL_KEYUP)));
    EXPECT_EQ(console.input(), "w");
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    EXPECT_FALSE(console.HandleEvent(click)) << "the pointer still reaches the game";
    console.HandleEvent(Key(SDLK_ESCAPE));
    EXPECT_FALSE(console.open());
    EXPECT_FALSE(console.HandleEvent(Text("w")));
}

TEST_F(ConsoleOverlayTest, EnterRunsTheLineAndShowsItsOutputOrError) {
    console.Open();
    Type("twice duck");
    Type("twice");
    Type("nosuchcommand");
    // A blank line is neither echoed nor run, so the expected list ends with the previous error.
    Type("   ");
    const std::vector<std::string> expected = {"> twice duck",
                                               "duck",
                                               "duck",
                                               "> twice",
                                               "error: twice takes one word",
                                               "> nosuchcommand",
                                               "error: Unknown console command: nosuchcommand"};
    EXPECT_EQ(std::vector<std::string>(console.lines().begin(), console.lines().end()), expected);
    EXPECT_EQ(console.input(), "");
}

TEST_F(ConsoleOverlayTest, HistoryAndEditing) {
    console.Open();
    Type("twice a");
    Type("twice b");
    console.HandleEvent(Key(SDLK_UP));
    EXPECT_EQ(console.input(), "twice b");
    console.HandleEvent(Key(SDLK_UP));
    console.HandleEvent(Key(SDLK_UP));
    EXPECT_EQ(console.input(), "twice a") << "stops at the oldest line";
    console.HandleEvent(Key(SDLK_DOWN));
    console.HandleEvent(Key(SDLK_DOWN));
    EXPECT_EQ(console.input(), "") << "past the newest is a fresh line";

    // The accented letter is two bytes in UTF-8, so one backspace must take the input from five
    // bytes to three.
    console.HandleEvent(Text("caf\xC3\xA9"));
    console.HandleEvent(Key(SDLK_BACKSPACE));
    EXPECT_EQ(console.input(), "caf") << "backspace removes a whole character";
}

TEST_F(ConsoleOverlayTest, DrawsOnlyWhileOpen) {
    UiDrawList list;
    console.Draw(list, 800, 600);
    EXPECT_TRUE(list.empty());
    console.Open();
    Type("twice quack");
    console.HandleEvent(Text("tw"));
    console.Draw(list, 800, 600);
    std::vector<std::string> texts;
    for (const UiCommand& c : list.commands)
        if (c.kind == EUiCommand::Text)
            texts.push_back(c.text);
    // Scrollback lines come first, then the input line: a prompt, the typed text and an
    // underscore.
    EXPECT_EQ(texts, (std::vector<std::string>{"> twice quack", "quack", "quack", "] tw_"}));
}

TEST_F(ConsoleOverlayTest, LongLinesWrapAtSpacesOrCutWhereThereAreNone) {
    struct Case {
        const char* line;
        size_t columns;
        std::vector<std::string> pieces;
    };
    // Columns count characters, not bytes: the accented word is five bytes but fits in 4. With 9
    // columns "three four" needs 10 and is split, and the space at a break is dropped. An empty
    // line still gives one empty piece.
    const Case cases[] = {
        {"short", 10, {"short"}},
        {"", 10, {""}},
        {"one two three four", 9, {"one two", "three", "four"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {"exactly 10", 10, {"exactly 10"}},
        {"caf\xC3\xA9 caf\xC3\xA9", 4, {"caf\xC3\xA9", "caf\xC3\xA9"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConsoleOverlay::Wrap(c.line, c.columns), c.pieces) << c.line;

    // Drawn: a line wider than the target comes out as several lines, none wider.
    Console::Register("long", "long",
                      [](const std::vector<std::string>&) { return CommandResult::Ok(std::string(250, 'x')); });
    console.Open();
    Type("long");
    UiDrawList list;
    console.Draw(list, 800, 600);
    Console::Unregister("long");
    const size_t columns = ConsoleOverlay::Columns(800);
    int pieces = 0;
    for (const UiCommand& c : list.commands)
        if (c.kind == EUiCommand::Text && c.text.find('x') == 0) {
            // The echoed command starts with > and so is not counted.
            ++pieces;
            EXPECT_LE(c.text.size(), columns);
        }
    // Division rounded up: with 100 columns, 349 / 100 gives 3 pieces.
    EXPECT_EQ(pieces, static_cast<int>((250 + columns - 1) / columns));
}

TEST_F(ConsoleOverlayTest, PageUpScrollsBackToWhatWentOffTheTop) {
    Console::Register("count", "count", [](const std::vector<std::string>&) {
        std::string out;
        for (int i = 1; i <= 40; ++i)
            out += "line " + std::to_string(i) + (i < 40 ? "\n" : "");
        return CommandResult::Ok(out);
    });
    console.Open();
    Type("count");
    Console::Unregister("count");
    // Draws into a fresh list on each call and keeps the command's output lines, leaving out the
    // echoed command and the prompt.
    auto shown = [&] {
        UiDrawList list;
        console.Draw(list, 800, 600);
        std::vector<std::string> texts;
        for (const UiCommand& c : list.commands)
            if (c.kind == EUiCommand::Text && c.text.rfind("line ", 0) == 0)
                texts.push_back(c.text);
        return texts;
    };
    EXPECT_EQ(shown().back(), "line 40");
    for (int i = 0; i < 10; ++i)
        console.HandleEvent(Key(SDLK_PAGEUP));
    EXPECT_EQ(shown().front(), "line 1") << "no further back than the oldest line";
    for (int i = 0; i < 10; ++i)
        console.HandleEvent(Key(SDLK_PAGEDOWN));
    EXPECT_EQ(shown().back(), "line 40");
}

} // namespace
} // namespace fen
