#pragma once
// The game's stored settings: a persistent key -> integer / float / text store in one
// SQLite file. A write that returned true has reached the disk and survives a crash
// or kill of the process. Keys are arbitrary text and only ever bound as parameters.
// Use from one thread.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace fen {

enum class ESettingKind { Int = 0, Float = 1, Text = 2 };

const char* ToString(ESettingKind kind);

struct SettingEntry {
    std::string key;
    ESettingKind kind = ESettingKind::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string textValue;
};

class Settings {
public:
    // Never null. A file that cannot be opened or created is logged and replaced by an
    // in-memory store, so the game still runs (without saving). A damaged file, or one
    // that is not ours, is logged, renamed to <name>.corrupt-<UTC time> (its -wal and
    // -shm with it, nothing deleted) and a fresh store is created in its place.
    static std::unique_ptr<Settings> Open(const std::filesystem::path& file);
    // A store that lives as long as the object; for tests and throwaway runs.
    static std::unique_ptr<Settings> OpenInMemory();
    // An in-memory store standing in for a file that cannot be used: unsaved() from the start.
    static std::unique_ptr<Settings> OpenStandIn();

    // Writes made while one lives (nested ones join the outermost) commit together when the
    // outermost ends, or none of them does: a failed write inside rolls all of them back.
    // Inside one, a setter's true means "queued"; Commit() says whether they reached the disk.
    class Transaction {
    public:
        explicit Transaction(Settings& settings);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        // Ends this scope early; true when its writes are committed (or, nested, still pending).
        bool Commit();

    private:
        Settings* m_Settings;
    };

    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // True once the value is committed: on disk for a file store (a disk failure is
    // logged and returns false). Writing a key replaces its value and its kind.
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool SetString(const std::string& key, const std::string& value);

    // A missing key, or one stored as another kind, reads as def.
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& def = "") const;

    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();
    // Every entry, sorted by key (byte order).
    std::vector<SettingEntry> All() const;

    // SQLite's full integrity check of the database; false (and logged) on any finding.
    bool IntegrityCheck() const;
    // The database file; empty for an in-memory store (also after a fallback).
    const std::filesystem::path& path() const { return m_Path; }
    // False for an in-memory store: writes succeed but end with the object.
    bool IsPersistent() const { return !m_Path.empty(); }
    // True once progress is not reaching the disk: a write or commit failed, or this store
    // stands in for a file that could not be opened.
    bool unsaved() const { return m_Unsaved; }

private:
    struct Statements;

    Settings(sqlite3* db, std::filesystem::path path);
    bool Prepare();
    // Binds key and kind to the upsert, whose value the caller bound, and commits it.
    bool Upsert(const std::string& key, ESettingKind kind);
    // Runs the lookup of key; true with the value in column 1 when it is stored as kind.
    bool Find(const std::string& key, ESettingKind kind) const;
    void LogFailure(const char* what) const;
    // A failed write: remembered for unsaved(), and inside a transaction it dooms the commit.
    void WriteFailed(const std::string& what);
    // A write or commit that reached the database: starts the copy to lasting storage
    // where the data folder is not on disk (the browser), once the outermost transaction ends.
    void Acknowledged();
    bool BeginTransaction();
    bool EndTransaction();

    sqlite3* m_Db = nullptr;
    std::filesystem::path m_Path;
    std::unique_ptr<Statements> m_Stmt;
    bool m_Unsaved = false;
    int m_TransactionDepth = 0;
    bool m_TransactionFailed = false;
};

} // namespace fen
