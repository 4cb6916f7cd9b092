/*
 * Checks the static Application calls: which addresses OpenURL accepts and records, how the
 * browser is started, and the platform and quit switches. Application keeps its state between
 * tests, so the fixture clears the list of opened addresses first and puts the browser switch, the
 * list and the platform back afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

#include "platform/base/Log.h"
#include "platform/core/Engine.h"
#include "platform/services/Application.h"

namespace fen {
namespace {

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { Application::ClearOpenedUrls(); }
    void TearDown() override {
        Application::SetLaunchBrowser(false);
        Application::ClearOpenedUrls();
        Application::SetPlatform(EPlatformKind::Desktop);
    }
};

// The scheme is matched without regard to case, and white space is refused wherever it stands. A
// refused address must log exactly one error and stay out of the list, which keeps the order and
// spelling of the accepted ones.
TEST_F(ApplicationTest, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://example.com/privacy", true},
        {"http://example.com", true},
        {"HTTPS://Example.com/Rate?id=1&x=2", true},
        {"https://", false},
        {"ftp://example.com", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=game", false},
        {"https://example.com/a b", false},
        {"https://example.com/\nrm", false},
        {"", false},
        {" https://example.com", false},
    };
    Application::SetLaunchBrowser(false);
    for (const Case& c : cases) {
        LogCapture cap;
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        EXPECT_EQ(cap.Count(ELogLevel::Error), c.opened ? 0 : 1) << c.url;
    }
    EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"https://example.com/privacy", "http://example.com",
                                                                   "HTTPS://Example.com/Rate?id=1&x=2"}));
}

// A stand-in xdg-open on PATH records its arguments: the address must arrive as one
// argument, untouched by any shell.
TEST_F(ApplicationTest, BrowserIsStartedWithTheAddressAsItsOnlyArgument) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("fenlow-xdg-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path record = dir / "args.txt";
    fs::path marker = dir / "injected";
    {
        // The inner block closes the script before it is run. The script writes to a temporary
        // name and then renames it, so the wait below cannot see a half-written record.
        std::ofstream script(dir / "xdg-open");
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"" << record.string() << ".tmp\"\nmv \""
               << record.string() << ".tmp\" \"" << record.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    std::string oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

    Application::SetLaunchBrowser(true);
    // If a shell expanded this address, the command substitution would create the marker file.
    std::string url = "https://example.com/?q=$(id>" + marker.string() + ")&x=`id`;y|cat";
    EXPECT_TRUE(Application::OpenURL(url));
    setenv("PATH", oldPath.c_str(), 1);

    // The browser runs as a process of its own, so the test polls for its record, for about 2
    // seconds at most (200 times 10 ms).
    for (int i = 0; i < 200 && !fs::exists(record); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(record);
    std::stringstream got;
    got << in.rdbuf();
    // The first line is the script's argument count, the second its first argument.
    EXPECT_EQ(got.str(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(marker));
    fs::remove_all(dir);
}

TEST_F(ApplicationTest, DesktopIsNotIOSAndQuitEndsTheEnginesRun) {
    EXPECT_EQ(Application::platform(), EPlatformKind::Desktop);
    EXPECT_FALSE(Application::isIOS());
    Application::SetPlatform(EPlatformKind::IOS);
    EXPECT_TRUE(Application::isIOS());
    EXPECT_TRUE(Application::isPlaying());
    Engine engine;
    EXPECT_FALSE(engine.quitRequested());
    Application::Quit(engine);
    EXPECT_TRUE(engine.quitRequested());
}

} // namespace
} // namespace fen
