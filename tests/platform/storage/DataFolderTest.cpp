/*
 * Checks how the default data folder is chosen from the environment and how a folder is created on
 * disk. The environment cases run from a table, with ScopedEnv guards that swap the variables for
 * one row and restore them after it. The folder cases work inside a temporary folder.
 */
#include "platform/storage/DataFolder.h"

#include "StorageTestUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

// Sets or clears an environment variable for one scope, then puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : m_Name(name) {
        // The old value is copied into a string because the setenv or unsetenv below may
        // invalidate the pointer from getenv.
        if (const char* old = std::getenv(name))
            m_Old = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (m_Old) {
            setenv(m_Name, m_Old->c_str(), 1);
        } else {
            unsetenv(m_Name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Held as a bare pointer, so the name must outlive the guard; the string literals used here
    // do.
    const char* m_Name;
    // Empty means the variable was unset, which the destructor restores differently from a
    // variable set to "".
    std::optional<std::string> m_Old;
};

TEST(DataFolder, DefaultFollowsXdgThenHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/home/ana", "/srv/data/fenlow"},
        {nullptr, "/home/ana", "/home/ana/.local/share/fenlow"},
        {"", "/home/ana", "/home/ana/.local/share/fenlow"},
        // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
        {"relative/data", "/home/ana", "/home/ana/.local/share/fenlow"},
        {"/srv/data", nullptr, "/srv/data/fenlow"},
        {nullptr, nullptr, "./fenlow-data"},
        {nullptr, "", "./fenlow-data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(fen::DefaultDataFolder(), std::filesystem::path(c.expected));
    }
}

TEST(DataFolder, EnsureFolderCreatesNestedAndAcceptsExisting) {
    fen::test::TempFolder tmp;
    const auto nested = tmp / "a/b/fenlow";
    std::string error;
    ASSERT_TRUE(fen::EnsureFolder(nested, error)) << error;
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_TRUE(fen::EnsureFolder(nested, error)) << error;
}

TEST(DataFolder, EnsureFolderFailsWhenAFileIsInTheWay) {
    fen::test::TempFolder tmp;
    fen::test::WriteBytes(tmp / "blocker", "x");
    // The first target is the file itself; the second needs that file as its parent folder.
    for (const auto& target : {tmp / "blocker", tmp / "blocker/fenlow"}) {
        SCOPED_TRACE(target.string());
        std::string error;
        EXPECT_FALSE(fen::EnsureFolder(target, error));
        EXPECT_NE(error.find(target.string()), std::string::npos) << error;
    }
    EXPECT_EQ(fen::test::ReadBytes(tmp / "blocker"), "x");
}

} // namespace
