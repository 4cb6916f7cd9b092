// Writes grouped in a transaction reach the file together or not at all, and a store that
// cannot save says so.
#include "platform/storage/Settings.h"

#include "StorageTestUtil.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace fen {
namespace {

TEST(SettingsTransaction, WritesBecomeVisibleToOthersOnlyWhenTheOutermostEnds) {
    fen::test::TempFolder tmp;
    auto writer = Settings::Open(tmp / "settings.db");
    auto reader = Settings::Open(tmp / "settings.db");
    {
        Settings::Transaction outer(*writer);
        {
            Settings::Transaction inner(*writer);
            EXPECT_TRUE(writer->SetInt("Level1", 1));
            EXPECT_TRUE(inner.Commit());
        }
        EXPECT_TRUE(writer->SetInt("Coins", 300));
        // The writer reads its own pending writes; nobody else sees half of them.
        EXPECT_EQ(writer->GetInt("Coins"), 300);
        EXPECT_FALSE(reader->HasKey("Level1"));
        EXPECT_FALSE(reader->HasKey("Coins"));
        EXPECT_TRUE(outer.Commit());
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(reader->GetInt("Level1"), 1);
    EXPECT_EQ(reader->GetInt("Coins"), 300);
    EXPECT_FALSE(writer->unsaved());
    EXPECT_TRUE(writer->IntegrityCheck());
}

TEST(SettingsTransaction, AStoreThatCannotWriteRollsBackTheWholeGroupAndSaysSo) {
    fen::test::TempFolder tmp;
    const auto file = tmp / "settings.db";
    Settings::Open(file)->SetInt("Coins", 100);
    auto s = Settings::Open(file);
    // Another process holds the write lock past the busy timeout: nothing of the group may land.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    fen::LogCapture cap;
    {
        Settings::Transaction t(*s);
        EXPECT_FALSE(s->SetInt("Level1", 1));
        EXPECT_FALSE(s->SetInt("Coins", 200));
        EXPECT_FALSE(t.Commit());
    }
    EXPECT_TRUE(s->unsaved());
    EXPECT_GE(cap.Count(ELogLevel::Error, file.string()), 1);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    auto after = Settings::Open(file);
    EXPECT_FALSE(after->HasKey("Level1"));
    EXPECT_EQ(after->GetInt("Coins"), 100);
}

TEST(SettingsTransaction, StandInsAndUnopenableFilesAreUnsavedFromTheStart) {
    fen::test::TempFolder tmp;
    fen::test::WriteBytes(tmp / "plainfile", "x");
    EXPECT_TRUE(Settings::OpenStandIn()->unsaved());
    fen::LogCapture cap;
    EXPECT_TRUE(Settings::Open(tmp / "plainfile/settings.db")->unsaved());
    EXPECT_FALSE(Settings::Open(tmp / "settings.db")->unsaved());
    EXPECT_FALSE(Settings::OpenInMemory()->unsaved());
}

// Invalid UTF-8 is kept byte for byte: only what prints the store replaces it.
TEST(SettingsTransaction, TextValuesKeepInvalidUtf8Bytes) {
    fen::test::TempFolder tmp;
    const std::string bytes = std::string("Fen\xff\xfe") + '\x00' + "\xc3(low";
    Settings::Open(tmp / "settings.db")->SetString("Name", bytes);
    EXPECT_EQ(Settings::Open(tmp / "settings.db")->GetString("Name"), bytes);
}

} // namespace
} // namespace fen
