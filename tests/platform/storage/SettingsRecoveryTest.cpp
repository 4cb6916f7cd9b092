/*
 * Checks what opening a settings file does when the file is damaged, foreign or merely unusual.
 * Damage is written into a temporary folder, Settings::Open runs under a log capture, and the
 * folder is then searched for copies whose names contain ".corrupt-". Damaged files must survive
 * under such a name while a new, empty store takes over the old path. Sound files must open in
 * place with no error logged. The log capture starts after the damage is made, so the errors it
 * counts come from the opening under test.
 */
#include "platform/storage/Settings.h"

#include "StorageTestUtil.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using fen::Settings;

// The same seed gives the same bytes on each run, so a failing case can be repeated; different
// seeds keep the files of one case distinct.
std::string RandomBytes(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(rng() & 0xff);
    return bytes;
}

// A real settings file of several pages, closed cleanly (no log left beside it).
std::string MakeRealDatabase(const std::filesystem::path& file) {
    {
        // The inner scope destroys the store, and so closes the file, before its bytes are read
        // back.
        auto s = Settings::Open(file);
        // 200 values of 200 characters make 40,000 bytes of text, enough to push the file well
        // past offset 4096, where one damage case overwrites it.
        for (int i = 0; i < 200; ++i)
            s->SetString("Key" + std::to_string(i), std::string(200, char('a' + i % 26)));
    }
    return fen::test::ReadBytes(file);
}

// Makes a valid SQLite file with a table that is not the settings store's, so the file has to be
// refused for its content rather than for broken bytes. A failed ASSERT here returns from this
// helper only, not from the calling test.
void MakeForeignDatabase(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1)",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// Returns bare file names, including those of moved -wal and -shm files, so one damaged store can
// give up to three entries.
std::vector<std::string> AsideFiles(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& name : fen::test::FileNames(folder)) {
        if (name.find(".corrupt-") != std::string::npos)
            names.push_back(name);
    }
    return names;
}

struct DamageCase {
    const char* name;
    // Writes the damaged file (and any side files) into place.
    std::function<void(const std::filesystem::path& file)> make;
};

// The list is built once and covers different depths of damage: no SQLite header at all, a file
// cut in half, a cut at 60 bytes inside the 100-byte header, junk within a tree page, and a sound
// file with foreign content.
const std::vector<DamageCase>& DamageCases() {
    static const std::vector<DamageCase> cases = {
        {"random bytes", [](const auto& file) { fen::test::WriteBytes(file, RandomBytes(16384, 1)); }},
        {"truncated database",
         [](const auto& file) {
             const std::string bytes = MakeRealDatabase(file);
             fen::test::WriteBytes(file, bytes.substr(0, bytes.size() / 2));
         }},
        {"truncated inside the header",
         [](const auto& file) { fen::test::WriteBytes(file, MakeRealDatabase(file).substr(0, 60)); }},
        {"overwritten tree page",
         [](const auto& file) {
             std::string bytes = MakeRealDatabase(file);
             const std::string junk = RandomBytes(64, 2);
             // Bytes 4104 to 4167 are replaced by the same number of bytes, so the file keeps its
             // length and its header. With 4096-byte pages this hits the second page just after an
             // 8-byte leaf header, damage that a look at the file header alone would miss.
             bytes.replace(4096 + 8, junk.size(), junk);
             fen::test::WriteBytes(file, bytes);
         }},
        {"another program's database", [](const auto& file) { MakeForeignDatabase(file); }},
        {"random bytes with log and index files",
         [](const auto& file) {
             fen::test::WriteBytes(file, RandomBytes(8192, 3));
             fen::test::WriteBytes(file.string() + "-wal", RandomBytes(5000, 4));
             fen::test::WriteBytes(file.string() + "-shm", RandomBytes(32768, 5));
         }},
    };
    return cases;
}

TEST(SettingsRecovery, DamagedFileIsKeptAsideAndAFreshStoreTakesItsPlace) {
    for (const DamageCase& c : DamageCases()) {
        SCOPED_TRACE(c.name);
        fen::test::TempFolder tmp;
        const auto file = tmp / "settings.db";
        c.make(file);
        // Taken before the store is opened, since opening moves these files away. Only suffixes
        // that exist are recorded, so most cases hold just the main file.
        std::vector<std::pair<std::string, std::string>> originals; // suffix, bytes
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::filesystem::path side = file.string() + suffix;
            if (std::filesystem::exists(side))
                originals.emplace_back(suffix, fen::test::ReadBytes(side));
        }

        fen::LogCapture cap;
        {
            auto s = Settings::Open(file);
            EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 1);
            EXPECT_TRUE(cap.Contains(fen::ELogLevel::Error, file.string()));
            ASSERT_TRUE(s->IsPersistent());
            EXPECT_EQ(s->path(), file);
            EXPECT_TRUE(s->All().empty());
            EXPECT_TRUE(s->SetInt("Coins", 12));
            EXPECT_TRUE(s->IntegrityCheck());
        }

        // The original bytes are kept; SQLite may have added an empty log and index while
        // reading the file, and those move with it.
        const auto aside = AsideFiles(tmp.path());
        ASSERT_FALSE(aside.empty());
        // Taking the first name as the base relies on the main file being listed ahead of its -wal
        // and -shm companions, whose names extend it.
        const std::string asideBase = aside.front();
        EXPECT_EQ(asideBase.rfind("settings.db.corrupt-", 0), 0u) << asideBase;
        for (const auto& name : aside) {
            EXPECT_TRUE(name == asideBase || name == asideBase + "-wal" || name == asideBase + "-shm") << name;
        }
        for (const auto& [suffix, bytes] : originals) {
            const auto kept = tmp / (asideBase + suffix);
            ASSERT_TRUE(std::filesystem::exists(kept)) << kept;
            // The -shm is SQLite's index of the log, rebuilt by any reader: only its move matters.
            if (suffix != "-shm") {
                EXPECT_EQ(fen::test::ReadBytes(kept), bytes) << "side file '" << suffix << "'";
            }
        }
        const std::size_t asideCount = aside.size();

        // Drops the error expected from the first opening, so the zero below speaks for the second
        // one alone.
        cap.Clear();
        // The replacement must be an ordinary store: it still holds the 12 written above and is
        // not moved aside in its turn.
        auto again = Settings::Open(file);
        EXPECT_EQ(again->GetInt("Coins"), 12);
        EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 0);
        EXPECT_EQ(AsideFiles(tmp.path()).size(), asideCount);
    }
}

TEST(SettingsRecovery, RepeatedDamageKeepsEveryCopy) {
    fen::test::TempFolder tmp;
    const auto file = tmp / "settings.db";
    const std::string first = RandomBytes(4096, 10);
    const std::string second = RandomBytes(4096, 11);
    fen::test::WriteBytes(file, first);
    // The returned store is a temporary destroyed at the end of this statement, so the file is
    // closed before the next write damages its replacement.
    Settings::Open(file);
    fen::test::WriteBytes(file, second);
    Settings::Open(file);
    const auto aside = AsideFiles(tmp.path());
    ASSERT_EQ(aside.size(), 2u);
    std::vector<std::string> kept = {fen::test::ReadBytes(tmp / aside[0]), fen::test::ReadBytes(tmp / aside[1])};
    // Both sides are sorted because the names do not tell which copy came first; only the pair of
    // contents matters.
    std::sort(kept.begin(), kept.end());
    std::vector<std::string> expected = {first, second};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(kept, expected);
}

// Files that only look unusual are opened as they are, without an error or a move.
TEST(SettingsRecovery, SoundFilesAreNotMoved) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        int coins;
    };
    const Case cases[] = {
        {"empty file", [](const auto& file) { fen::test::WriteBytes(file, ""); }, 0},
        {"log not yet checkpointed",
         [](const auto& file) {
             auto s = Settings::Open(file);
             s->SetInt("Coins", 5);
             // Copy the open set of files, as a crash would leave them.
             std::filesystem::copy_file(file, file.string() + ".copy");
             std::filesystem::copy_file(file.string() + "-wal", file.string() + ".copy-wal");
             // Closing the last connection normally folds the log into the database and deletes
             // it. That is why the copies are made while the store is open and renamed into place
             // only after it is closed.
             s.reset();
             std::filesystem::rename(file.string() + ".copy", file);
             std::filesystem::rename(file.string() + ".copy-wal", file.string() + "-wal");
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fen::test::TempFolder tmp;
        const auto file = tmp / "settings.db";
        c.make(file);
        fen::LogCapture cap;
        auto s = Settings::Open(file);
        EXPECT_TRUE(s->IsPersistent());
        EXPECT_EQ(s->GetInt("Coins", 0), c.coins);
        EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 0);
        EXPECT_TRUE(AsideFiles(tmp.path()).empty());
    }
}

} // namespace
