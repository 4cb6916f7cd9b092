/*
 * Checks the settings store from the caller's side: typed values, keys, listing, deletion and the
 * fallback when a file cannot be used. The helpers Store, ExpectReads and ExpectAbsent turn one
 * Stored record into a write and a full set of reads, so a test can run the same checks before a
 * write, after it and after a reopen. Tests of persistence end the first store's scope before
 * opening the file again. Tests of failure also look at the log and at what was left on disk.
 */
#include "platform/storage/Settings.h"

#include "StorageTestUtil.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using fen::ESettingKind;
using fen::Settings;
using namespace std::string_literals;

// These defaults differ from the values the tests store, so a getter that fell back cannot be
// mistaken for one that found its entry.
constexpr int kIntDef = 77;
constexpr float kFloatDef = 7.5f;
const std::string kTextDef = "default";

// Only the value field that matches kind is written and compared; the other two are fillers.
struct Stored {
    const char* name;
    ESettingKind kind;
    int intValue;
    float floatValue;
    std::string textValue;
};

// ASSERT needs a void function and leaves only this helper when it fails, so the caller goes on to
// its own checks.
void Store(Settings& s, const std::string& key, const Stored& v) {
    switch (v.kind) {
    case ESettingKind::Int: ASSERT_TRUE(s.SetInt(key, v.intValue)); break;
    case ESettingKind::Float: ASSERT_TRUE(s.SetFloat(key, v.floatValue)); break;
    case ESettingKind::Text: ASSERT_TRUE(s.SetString(key, v.textValue)); break;
    }
}

// The stored kind reads back exactly; the other two kinds read as their defaults.
void ExpectReads(const Settings& s, const std::string& key, const Stored& v) {
    EXPECT_TRUE(s.HasKey(key));
    EXPECT_EQ(s.GetInt(key, kIntDef), v.kind == ESettingKind::Int ? v.intValue : kIntDef);
    const float f = s.GetFloat(key, kFloatDef);
    // NaN is unequal to itself, so it needs its own check instead of EXPECT_EQ.
    if (v.kind == ESettingKind::Float && std::isnan(v.floatValue)) {
        EXPECT_TRUE(std::isnan(f));
    } else if (v.kind == ESettingKind::Float) {
        // Bit-exact: a float survives the trip through SQLite's double.
        EXPECT_EQ(std::signbit(f), std::signbit(v.floatValue));
        // This comparison alone would accept 0.0 for -0.0, which is why the sign is compared as
        // well.
        EXPECT_EQ(f, v.floatValue);
    } else {
        EXPECT_EQ(f, kFloatDef);
    }
    EXPECT_EQ(s.GetString(key, kTextDef), v.kind == ESettingKind::Text ? v.textValue : kTextDef);
}

// Asks for the key as all three kinds, so a leftover value of any kind would show up.
void ExpectAbsent(const Settings& s, const std::string& key) {
    EXPECT_FALSE(s.HasKey(key));
    EXPECT_EQ(s.GetInt(key, kIntDef), kIntDef);
    EXPECT_EQ(s.GetFloat(key, kFloatDef), kFloatDef);
    EXPECT_EQ(s.GetString(key, kTextDef), kTextDef);
}

// Each name also serves as the key, so names must be unique. The values sit at the edges of each
// kind: integer limits, negative zero, a denormal, NaN, empty and very long text. The s suffix on
// "a\0b" keeps all three characters, where a plain literal would end at the nul.
const std::vector<Stored>& Values() {
    static const std::vector<Stored> values = {
        {"int zero", ESettingKind::Int, 0, 0, ""},
        {"int negative", ESettingKind::Int, -1, 0, ""},
        {"int min", ESettingKind::Int, std::numeric_limits<int>::min(), 0, ""},
        {"int max", ESettingKind::Int, std::numeric_limits<int>::max(), 0, ""},
        {"float fraction", ESettingKind::Float, 0, 0.1f, ""},
        {"float negative zero", ESettingKind::Float, 0, -0.0f, ""},
        {"float max", ESettingKind::Float, 0, std::numeric_limits<float>::max(), ""},
        {"float denormal", ESettingKind::Float, 0, std::numeric_limits<float>::denorm_min(), ""},
        {"float infinity", ESettingKind::Float, 0, -std::numeric_limits<float>::infinity(), ""},
        {"float nan", ESettingKind::Float, 0, std::numeric_limits<float>::quiet_NaN(), ""},
        {"text empty", ESettingKind::Text, 0, 0, ""},
        {"text unicode", ESettingKind::Text, 0, 0, "Ænder 🦆 på søen"},
        {"text with nul", ESettingKind::Text, 0, 0, "a\0b"s},
        {"text that reads as a number", ESettingKind::Text, 0, 0, "42"},
        {"text large", ESettingKind::Text, 0, 0, std::string(200000, 'q')},
    };
    return values;
}

TEST(Settings, RoundTripsEachKindAcrossReopenAndDelete) {
    fen::test::TempFolder tmp;
    const auto file = tmp / "settings.db";
    fen::LogCapture cap;
    {
        auto s = Settings::Open(file);
        ASSERT_TRUE(s->IsPersistent());
        EXPECT_EQ(s->path(), file);
        for (const Stored& v : Values()) {
            SCOPED_TRACE(v.name);
            ExpectAbsent(*s, v.name);
            Store(*s, v.name, v);
            ExpectReads(*s, v.name, v);
        }
    }
    // The first store has been closed by its scope, so these reads come from the file and not from
    // anything it held in memory.
    auto s = Settings::Open(file);
    for (const Stored& v : Values()) {
        SCOPED_TRACE(v.name);
        ExpectReads(*s, v.name, v);
        // Deleting inside the loop also shows that removing one entry leaves the later ones
        // readable.
        s->DeleteKey(v.name);
        ExpectAbsent(*s, v.name);
    }
    EXPECT_TRUE(s->All().empty());
    EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 0);
    EXPECT_EQ(cap.Count(fen::ELogLevel::Warning), 0);
}

TEST(Settings, WritingAnotherKindReplacesTheValue) {
    auto s = Settings::OpenInMemory();
    EXPECT_FALSE(s->IsPersistent());
    const Stored sequence[] = {
        {"int", ESettingKind::Int, 5, 0, ""},
        {"text", ESettingKind::Text, 0, 0, "five"},
        {"float", ESettingKind::Float, 0, 5.5f, ""},
        {"int again", ESettingKind::Int, 6, 0, ""},
    };
    for (const Stored& v : sequence) {
        SCOPED_TRACE(v.name);
        Store(*s, "Coins", v);
        ExpectReads(*s, "Coins", v);
        // Each step writes to the same key, so a second entry here would mean the old kind was
        // kept beside the new one.
        ASSERT_EQ(s->All().size(), 1u);
        EXPECT_EQ(s->All()[0].kind, v.kind);
    }
    // Deleting a missing key must do nothing, to the other entries included.
    s->DeleteKey("never written");
    EXPECT_TRUE(s->HasKey("Coins"));
}

TEST(Settings, AllListsEveryEntrySortedByKeyAndDeleteAllEmptiesIt) {
    fen::test::TempFolder tmp;
    const auto file = tmp / "settings.db";
    {
        auto s = Settings::Open(file);
        ASSERT_TRUE(s->SetInt("Level2", 1));
        ASSERT_TRUE(s->SetString("name", "Ana"));
        ASSERT_TRUE(s->SetFloat("Look", 2.25f));
        ASSERT_TRUE(s->SetInt("Coins", 120));
        ASSERT_TRUE(s->SetInt("level2", 0));
        const auto all = s->All();
        ASSERT_EQ(all.size(), 5u);
        // The order is by byte value: capitals come before small letters, so "Look" precedes
        // "level2", and "Level2" precedes "Look" because 'e' is less than 'o'.
        const char* order[] = {"Coins", "Level2", "Look", "level2", "name"};
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i].key, order[i]);
        EXPECT_EQ(all[0].kind, ESettingKind::Int);
        EXPECT_EQ(all[0].intValue, 120);
        EXPECT_EQ(all[2].kind, ESettingKind::Float);
        EXPECT_EQ(all[2].floatValue, 2.25f);
        EXPECT_EQ(all[4].kind, ESettingKind::Text);
        EXPECT_EQ(all[4].textValue, "Ana");
        s->DeleteAll();
        EXPECT_TRUE(s->All().empty());
    }
    // Reopening shows that the deletion reached the file; the write after it shows that the
    // emptied store still works.
    auto s = Settings::Open(file);
    EXPECT_TRUE(s->All().empty());
    EXPECT_TRUE(s->SetInt("Coins", 1));
}

// Keys and texts come from outside (console, scripts): they must stay data.
TEST(Settings, KeysWithQuotesAndSqlAreJustKeys) {
    fen::test::TempFolder tmp;
    const auto file = tmp / "settings.db";
    // The list mixes SQL fragments, wildcards, parameter names and the empty key with
    // near-duplicates. "Level1" and "level1" must stay separate, and so must "a" and "a\0b", which
    // would merge if keys were cut at the nul.
    const std::vector<std::string> keys = {
        "O'Brien",
        "\"quoted\"",
        "'; DROP TABLE settings; --",
        "Robert'); DELETE FROM settings WHERE ('1'='1",
        "x' OR '1'='1",
        "%",
        "_",
        "*",
        "",
        "key with spaces",
        "Level1",
        "level1",
        "a",
        "a\0b"s,
        "ключ",
        "?1",
        ":key",
    };
    {
        auto s = Settings::Open(file);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // The index makes each number unique, so two keys sharing one entry would be noticed:
            // the first key gets 100, the next 101. None of them equals the -1 used as default
            // below.
            ASSERT_TRUE(s->SetInt(keys[i], static_cast<int>(i) + 100)) << keys[i];
            // Stores the same awkward text as a value too, under a second key that the deletions
            // below must leave alone.
            ASSERT_TRUE(s->SetString(keys[i] + "#text", keys[i])) << keys[i];
        }
        // A pattern-looking key deletes only itself.
        s->DeleteKey("%");
        s->DeleteKey("x' OR '1'='1");
    }
    auto s = Settings::Open(file);
    ASSERT_TRUE(s->IntegrityCheck());
    std::size_t present = 0;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        const bool deleted = keys[i] == "%" || keys[i] == "x' OR '1'='1";
        EXPECT_EQ(s->HasKey(keys[i]), !deleted);
        EXPECT_EQ(s->GetInt(keys[i], -1), deleted ? -1 : static_cast<int>(i) + 100);
        EXPECT_EQ(s->GetString(keys[i] + "#text"), keys[i]);
        // A deleted key still leaves its "#text" entry. With 17 keys, two of them deleted, that
        // makes 15 * 2 + 2 = 32 entries, and the total would reveal a stray one.
        present += deleted ? 1 : 2;
    }
    EXPECT_EQ(s->All().size(), present);
}

// Unwritable places: the game keeps running on an in-memory store, with one error naming the file.
TEST(Settings, UnopenableFileFallsBackToMemoryWithAnError) {
    fen::test::TempFolder tmp;
    fen::test::WriteBytes(tmp / "plainfile", "x");
    std::filesystem::create_directory(tmp / "folder.db");
    // Three different obstacles: a parent that is a regular file, parent folders that do not
    // exist, and a folder standing where the file should be.
    const std::filesystem::path cases[] = {
        tmp / "plainfile/settings.db",
        tmp / "missing/folder/settings.db",
        tmp / "folder.db",
    };
    for (const auto& file : cases) {
        SCOPED_TRACE(file.string());
        // Created anew for each path, so the count of one error belongs to this path alone.
        fen::LogCapture cap;
        auto s = Settings::Open(file);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->IsPersistent());
        EXPECT_TRUE(s->path().empty());
        EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 1);
        EXPECT_TRUE(cap.Contains(fen::ELogLevel::Error, file.string()));
        EXPECT_TRUE(s->SetInt("Coins", 3));
        EXPECT_EQ(s->GetInt("Coins"), 3);
    }
    // The failed openings must leave the disk as it was, without creating the missing parent
    // folders.
    EXPECT_EQ(fen::test::ReadBytes(tmp / "plainfile"), "x");
    EXPECT_FALSE(std::filesystem::exists(tmp / "missing"));
    EXPECT_TRUE(std::filesystem::is_directory(tmp / "folder.db"));
}

TEST(Settings, ReadOnlyFileFallsBackToMemoryAndStaysUntouched) {
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";
    fen::test::TempFolder tmp;
    const auto file = tmp / "settings.db";
    // The temporary store is destroyed at the end of this statement, so the file is closed before
    // its bytes are recorded.
    Settings::Open(file)->SetInt("Coins", 9);
    const std::string before = fen::test::ReadBytes(file);
    // Replacing the whole mode leaves the owner able to read but not write, so the file's content
    // is reachable and only saving is impossible.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read, std::filesystem::perm_options::replace);
    fen::LogCapture cap;
    auto s = Settings::Open(file);
    EXPECT_FALSE(s->IsPersistent());
    EXPECT_TRUE(cap.Contains(fen::ELogLevel::Error, file.string()));
    EXPECT_EQ(fen::test::ReadBytes(file), before);
}

} // namespace
