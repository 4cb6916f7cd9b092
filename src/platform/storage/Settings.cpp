#include "platform/storage/Settings.h"

#include "platform/base/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DurableStorage.h"

#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>
#include <utility>

namespace fen {

const char* ToString(ESettingKind kind) {
    switch (kind) {
    case ESettingKind::Int: return "int";
    case ESettingKind::Float: return "float";
    case ESettingKind::Text: return "text";
    }
    return "int";
}

namespace {

// "FENL": tells our settings files apart from any other SQLite database.
constexpr int kApplicationId = 0x46454E4C;
// Stored as the file's user_version and compared for equality in Inspect. Raising it without a
// migration step makes Open set every existing settings file aside.
constexpr int kSchemaVersion = 1;

// kind holds the numeric value of ESettingKind, so a new kind outside 0 to 2 is rejected by the
// CHECK until the schema changes. In a STRICT table an ANY column keeps a value in the type it was
// bound with: the text "123" stays text and is not turned into a number.
constexpr const char* kCreateTable = "CREATE TABLE settings("
                                     " key TEXT PRIMARY KEY NOT NULL,"
                                     " kind INTEGER NOT NULL CHECK (kind IN (0, 1, 2)),"
                                     " value ANY"
                                     ") STRICT, WITHOUT ROWID";

// Damaged makes Open rename the file and start fresh; Failed leaves it where it is. A locked or
// unreadable file must therefore end up as Failed, or good settings would be pushed aside.
enum class EOpenStatus { Ok, Damaged, Failed };

struct OpenResult {
    sqlite3* db = nullptr;
    EOpenStatus status = EOpenStatus::Failed;
    std::string reason;
};

bool IsDamageCode(int code) {
    // Extended result codes keep the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267,
    // and 267 & 0xff is 11, SQLITE_CORRUPT. Comparing the full code would miss such variants.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Resets a statement and drops its bindings (they point at the caller's strings) on scope exit.
class StmtScope {
public:
    explicit StmtScope(sqlite3_stmt* stmt) : m_Stmt(stmt) {}
    ~StmtScope() {
        // Reset comes first because SQLite refuses to change bindings on a statement that is still
        // being stepped. Its result is ignored: it repeats the error of the last step, which the
        // caller has already handled.
        sqlite3_reset(m_Stmt);
        sqlite3_clear_bindings(m_Stmt);
    }
    StmtScope(const StmtScope&) = delete;
    StmtScope& operator=(const StmtScope&) = delete;

private:
    sqlite3_stmt* m_Stmt;
};

int BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so text must outlive the step
    // and stay unchanged until the bindings are cleared. Passing the size keeps embedded zero
    // bytes, and an empty string is stored as empty text, not NULL.
    return sqlite3_bind_text64(stmt, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
    // The text is fetched before its byte count, since fetching may convert the value and change
    // its length. A null pointer, as for an SQL NULL, becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (text == nullptr)
        return {};
    return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

// Runs a one-value query (constant SQL only). Returns the SQLite result code.
int QueryInt(sqlite3* db, const char* sql, long long& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(stmt, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // A query that yields no row counts as success with the value 0. On an error out is left
        // as it was, so callers look at the return code first.
        out = 0;
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(stmt);
    // Cleared before the result is looked at, so a failed step or an empty result does not leave
    // an older value behind.
    out.clear();
    if (rc == SQLITE_ROW) {
        out = ColumnText(stmt, 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Collects integrity_check's findings; empty means the database is sound.
int RunIntegrityCheck(sqlite3* db, std::vector<std::string>& findings) {
    sqlite3_stmt* stmt = nullptr;
    findings.clear();
    int rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    // A sound database yields the single row "ok", which is dropped below. The loop also ends on
    // an error, so empty findings mean soundness only together with a returned SQLITE_OK.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        std::string line = ColumnText(stmt, 0);
        if (line != "ok")
            findings.push_back(std::move(line));
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Is the table exactly the one kCreateTable makes?
int CheckTableShape(sqlite3* db, bool& matches) {
    struct Column {
        const char* name;
        const char* type;
        int pk;
    };
    // pk is the column's position within the primary key, counted from 1, and 0 for columns
    // outside it. Keep this list in step with kCreateTable, or freshly created files fail the
    // check the next time they are opened.
    static constexpr Column kColumns[] = {{"key", "TEXT", 1}, {"kind", "INTEGER", 0}, {"value", "ANY", 0}};
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name, type, pk FROM pragma_table_info('settings') ORDER BY cid", -1, &stmt,
                                nullptr);
    if (rc != SQLITE_OK)
        return rc;
    std::size_t count = 0;
    matches = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Surplus columns are counted but not compared, which keeps the index inside kColumns. A
        // fourth column makes count 4 against 3, and the test after the loop rejects the table; a
        // missing table gives no rows and is rejected the same way.
        if (count < std::size(kColumns)) {
            const Column& want = kColumns[count];
            if (ColumnText(stmt, 0) != want.name || ColumnText(stmt, 1) != want.type ||
                sqlite3_column_int(stmt, 2) != want.pk) {
                matches = false;
            }
        }
        ++count;
    }
    sqlite3_finalize(stmt);
    if (count != std::size(kColumns))
        matches = false;
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string ErrorText(sqlite3* db, int code) {
    // Copied at once, because later SQLite calls may overwrite the message buffer. The generic
    // text is added when it says something different, as in "no such table: settings [SQL logic
    // error]".
    std::string text = sqlite3_errmsg(db);
    const std::string generic = sqlite3_errstr(code);
    if (generic != text)
        text += " [" + generic + "]";
    return text;
}

// Journal and sync settings for every connection. WAL with synchronous=FULL syncs the log
// on each commit, so an acknowledged write survives a kill and also a power cut (phones
// run out of battery); settings writes are rare, so the sync costs nothing that matters.
void ConfigureConnection(sqlite3* db, bool inMemory) {
    std::string mode;
    QueryText(db, "PRAGMA journal_mode=WAL", mode);
    if (!inMemory && mode != "wal") {
        Log::Warning("Settings: the database could not use write-ahead logging (journal mode '" + mode +
                     "'); writes stay durable but are slower");
    }
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

// Creates the schema in an empty database. Returns the SQLite result code.
int CreateSchema(sqlite3* db) {
    // Taking the write lock before counting objects makes the check and the creation one step: a
    // second instance waits here and then finds the table already present.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    long long objects = 0;
    rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
    // Another instance may have created it between our check and our lock.
    if (rc == SQLITE_OK && objects == 0) {
        const std::string sql = std::string(kCreateTable) + ";PRAGMA application_id=" + std::to_string(kApplicationId) +
                                ";PRAGMA user_version=" + std::to_string(kSchemaVersion);
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    // Covers both a failed creation and a failed commit. The result of the rollback is ignored, as
    // SQLite may have ended the transaction itself, and rc still carries the first error.
    if (rc != SQLITE_OK)
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
}

// Decides whether an opened file is a sound settings database, an empty one, or neither.
// Only reads, so a damaged file keeps its bytes for the move aside.
OpenResult Inspect(sqlite3* db) {
    OpenResult result;
    result.db = db;
    // Sorts an SQLite error into Damaged or Failed for Open. Only corruption and "not a database"
    // count as damage; a busy or I/O error does not condemn the file.
    auto fail = [&](int rc, const std::string& what) {
        result.status = IsDamageCode(rc) ? EOpenStatus::Damaged : EOpenStatus::Failed;
        result.reason = what + ": " + ErrorText(db, rc);
        return result;
    };
    long long appId = 0;
    long long version = 0;
    long long objects = 0;
    int rc = QueryInt(db, "PRAGMA application_id", appId);
    if (rc != SQLITE_OK)
        return fail(rc, "reading the header");
    if ((rc = QueryInt(db, "PRAGMA user_version", version)) != SQLITE_OK)
        return fail(rc, "reading the header");
    if ((rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects)) != SQLITE_OK) {
        return fail(rc, "reading the schema");
    }
    std::vector<std::string> findings;
    if ((rc = RunIntegrityCheck(db, findings)) != SQLITE_OK)
        return fail(rc, "integrity check");
    if (!findings.empty()) {
        result.status = EOpenStatus::Damaged;
        result.reason = "integrity check: " + findings.front();
        return result;
    }
    // A newly created file has no objects and zeros in both header fields. All three are required:
    // an empty database carrying another program's application id goes on to the checks below and
    // is turned down.
    if (objects == 0 && appId == 0 && version == 0) {
        result.status = EOpenStatus::Ok;
        return result;
    }
    bool shapeMatches = false;
    if ((rc = CheckTableShape(db, shapeMatches)) != SQLITE_OK)
        return fail(rc, "reading the schema");
    // The file is intact SQLite here but not in the expected form. Calling it Damaged makes Open
    // keep it under another name instead of writing into a foreign database.
    if (appId != kApplicationId || version != kSchemaVersion || !shapeMatches) {
        result.status = EOpenStatus::Damaged;
        result.reason = "not a settings database of this game (application id " + std::to_string(appId) +
                        ", schema version " + std::to_string(version) + ")";
        return result;
    }
    result.status = EOpenStatus::Ok;
    return result;
}

OpenResult OpenFile(const std::filesystem::path& file) {
    OpenResult result;
    sqlite3* db = nullptr;
    // Opening does little with the file's contents, so garbage usually shows up at the first query
    // in Inspect and not here.
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        result.reason = db != nullptr ? ErrorText(db, rc) : sqlite3_errstr(rc);
        // SQLite can hand back a connection even when opening fails, and it still has to be
        // closed; closing a null one does nothing.
        sqlite3_close(db);
        return result;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, kStoreBusyTimeoutMs);
    // Until the file is known to be sound, closing must not checkpoint a log into it.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // SQLite falls back to read-only access when the file cannot be opened for writing. Status is
    // still Failed at this point, so the file is refused without being moved aside.
    if (sqlite3_db_readonly(db, "main") == 1) {
        result.reason = "the file is read-only";
        sqlite3_close(db);
        return result;
    }
    result = Inspect(db);
    if (result.status == EOpenStatus::Ok) {
        ConfigureConnection(db, false);
        long long objects = 0;
        // Counted again after inspection to tell a new file from an existing one. CreateSchema
        // repeats the count under its lock, so two instances starting together do not both create
        // the table.
        rc = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
        if (rc == SQLITE_OK && objects == 0)
            rc = CreateSchema(db);
        if (rc != SQLITE_OK) {
            result.status = EOpenStatus::Failed;
            result.reason = "creating the schema: " + ErrorText(db, rc);
        }
    }
    // The connection must be closed before Open renames the files. Clearing result.db keeps the
    // closed handle from reaching the caller.
    if (result.status != EOpenStatus::Ok) {
        sqlite3_close(db);
        result.db = nullptr;
        return result;
    }
    // The file has passed, so the usual behaviour returns: the last connection to close copies the
    // log back into the database.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return result;
}

sqlite3* OpenMemoryDb() {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        Log::Error("Settings: cannot create an in-memory database: " + std::string(sqlite3_errmsg(db)));
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    ConfigureConnection(db, true);
    // The connection is returned even without its table. Preparing the statements then fails, and
    // the Settings object answers with defaults.
    if (int rc = CreateSchema(db); rc != SQLITE_OK) {
        Log::Error("Settings: cannot create the in-memory schema: " + ErrorText(db, rc));
    }
    return db;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

bool Exists(const std::filesystem::path& p) {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link also counts as an existing name. If
    // the status cannot be read, the name counts as absent.
    return std::filesystem::symlink_status(p, ec).type() != std::filesystem::file_type::not_found && !ec;
}

std::filesystem::path WithSuffix(const std::filesystem::path& p, const char* suffix) {
    return std::filesystem::path(p.string() + suffix);
}

// Renames the file and its -wal / -shm to <name>.corrupt-<stamp>[-n] (the side files keep
// their suffixes, so SQLite can still open the set for a post-mortem). The log goes first:
// a stale log left beside the fresh database would be replayed into it.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& aside, std::string& error) {
    const std::string base = file.string() + ".corrupt-" + UtcStamp();
    aside = base;
    // All three names must be free, because rename can replace an existing file. A second move
    // within the same second gets "-1" after the stamp, the next one "-2".
    for (int n = 1; Exists(aside) || Exists(WithSuffix(aside, "-wal")) || Exists(WithSuffix(aside, "-shm")); ++n) {
        aside = base + "-" + std::to_string(n);
    }
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    for (const char* suffix : {"-wal", "-shm", ""}) {
        const auto from = WithSuffix(file, suffix);
        // Side files are optional, but the main file is not skipped: if it is missing, the rename
        // fails and the whole move is reported as failed.
        if (*suffix != '\0' && !Exists(from))
            continue;
        const auto to = WithSuffix(aside, suffix);
        std::error_code ec;
        std::filesystem::rename(from, to, ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            // Undoes the finished renames in reverse order, so the database gets its log back
            // instead of being separated from commits that exist only there.
            for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                std::error_code ignored;
                std::filesystem::rename(it->second, it->first, ignored);
            }
            return false;
        }
        moved.emplace_back(from, to);
    }
    return true;
}

} // namespace

struct Settings::Statements {
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* all = nullptr;

    Statements() = default;
    Statements(const Statements&) = delete;
    Statements& operator=(const Statements&) = delete;
    ~Statements() {
        // Entries left null by a Prepare that stopped halfway are harmless, since finalizing null
        // does nothing.
        for (sqlite3_stmt* stmt : {upsert, select, remove, removeAll, all})
            sqlite3_finalize(stmt);
    }
};

std::unique_ptr<Settings> Settings::Open(const std::filesystem::path& file) {
    OpenResult result = OpenFile(file);
    if (result.status == EOpenStatus::Damaged) {
        std::filesystem::path aside;
        std::string error;
        if (MoveAside(file, aside, error)) {
            Log::Error("Settings: " + file.string() + " is damaged or not a settings database (" + result.reason +
                       "); kept it as " + aside.filename().string() + " and started fresh");
            result = OpenFile(file);
        } else {
            result.status = EOpenStatus::Failed;
            result.reason += "; " + error;
        }
    }
    if (result.status == EOpenStatus::Ok) {
        // Settings owns the connection from here on. If Prepare fails, the error text is read
        // before the object goes out of scope and closes it.
        std::unique_ptr<Settings> settings(new Settings(result.db, file));
        if (settings->Prepare())
            return settings;
        result.reason = "preparing statements: " + std::string(sqlite3_errmsg(result.db));
    }
    Log::Error("Settings: cannot open " + file.string() + " (" + result.reason +
               "); settings will not be saved this run");
    return OpenStandIn();
}

std::unique_ptr<Settings> Settings::OpenStandIn() {
    std::unique_ptr<Settings> settings = OpenInMemory();
    // Marks the object as unsaved from the start, which OpenInMemory alone does not do.
    settings->m_Unsaved = true;
    return settings;
}

std::unique_ptr<Settings> Settings::OpenInMemory() {
    std::unique_ptr<Settings> settings(new Settings(OpenMemoryDb(), {}));
    if (settings->m_Db != nullptr && !settings->Prepare())
        settings->LogFailure("preparing statements");
    return settings;
}

Settings::Settings(sqlite3* db, std::filesystem::path path) : m_Db(db), m_Path(std::move(path)) {}

Settings::~Settings() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // statements and would leave it open.
    m_Stmt.reset();
    sqlite3_close(m_Db);
}

bool Settings::Prepare() {
    auto stmt = std::make_unique<Statements>();
    const std::pair<sqlite3_stmt**, const char*> sql[] = {
        {&stmt->upsert, "INSERT INTO settings(key, kind, value) VALUES (?1, ?2, ?3) "
                        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&stmt->select, "SELECT kind, value FROM settings WHERE key = ?1"},
        {&stmt->remove, "DELETE FROM settings WHERE key = ?1"},
        {&stmt->removeAll, "DELETE FROM settings"},
        {&stmt->all, "SELECT key, kind, value FROM settings ORDER BY key"},
    };
    for (const auto& [target, text] : sql) {
        // PERSISTENT tells SQLite that the statements will be kept for a long time. m_Stmt is set
        // only after all five succeed, so a non-null m_Stmt means that each of them is usable.
        if (sqlite3_prepare_v3(m_Db, text, -1, SQLITE_PREPARE_PERSISTENT, target, nullptr) != SQLITE_OK)
            return false;
    }
    m_Stmt = std::move(stmt);
    return true;
}

void Settings::WriteFailed(const std::string& what) {
    // Logged first, while the connection still holds the error of the failed call; a reset or
    // rollback could replace it.
    LogFailure(what.c_str());
    m_Unsaved = true;
    if (m_TransactionDepth > 0)
        m_TransactionFailed = true;
}

void Settings::Acknowledged() {
    // Inside a transaction nothing is committed until the outermost one ends.
    if (m_TransactionDepth == 0)
        DurableStorage::Flush();
}

bool Settings::BeginTransaction() {
    // Only the outermost call talks to the database. With two nested calls the depth goes 0, 1, 2
    // and the second returns at once. The depth also rises when starting fails, so each Begin
    // needs its matching End.
    if (m_TransactionDepth++ > 0)
        return true;
    m_TransactionFailed = false;
    if (m_Db == nullptr)
        return false;
    // IMMEDIATE takes the write lock now, so the commit cannot fail for want of it.
    const int rc = sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        WriteFailed("starting a transaction");
        return false;
    }
    return true;
}

bool Settings::EndTransaction() {
    if (m_TransactionDepth == 0)
        return false;
    // A nested end commits nothing: true means no write has failed so far, and the outermost end
    // can still fail. One failed write dooms the whole group.
    if (--m_TransactionDepth > 0)
        return !m_TransactionFailed;
    // Autocommit being on means no transaction is open, either because BEGIN failed or because
    // SQLite rolled back by itself after a serious error. There is nothing left to commit.
    if (m_Db == nullptr || sqlite3_get_autocommit(m_Db) != 0)
        return false;
    if (!m_TransactionFailed && sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
        Acknowledged();
        return true;
    }
    if (!m_TransactionFailed)
        WriteFailed("committing a transaction");
    // A commit that failed may leave the transaction open; a doomed one was never tried.
    if (sqlite3_get_autocommit(m_Db) == 0)
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// The result of starting is not reported here; a failed start shows up as false from Commit.
Settings::Transaction::Transaction(Settings& settings) : m_Settings(&settings) { m_Settings->BeginTransaction(); }

// Leaving the scope commits, also on an early return or an exception. Callers who need the outcome
// call Commit themselves.
Settings::Transaction::~Transaction() { Commit(); }

bool Settings::Transaction::Commit() {
    if (m_Settings == nullptr)
        return false;
    Settings* s = m_Settings;
    // Cleared before ending, so a second Commit or the destructor does not lower the depth twice
    // and end an enclosing transaction.
    m_Settings = nullptr;
    return s->EndTransaction();
}

void Settings::LogFailure(const char* what) const {
    const std::string where = m_Path.empty() ? std::string("the in-memory settings") : m_Path.string();
    Log::Error(std::string("Settings: ") + what + " failed on " + where + ": " +
               ErrorText(m_Db, sqlite3_extended_errcode(m_Db)));
}

bool Settings::Upsert(const std::string& key, ESettingKind kind) {
    sqlite3_stmt* stmt = m_Stmt->upsert;
    // Expects parameter 3 to be bound by the caller. The scope stands before the refusal below so
    // that this value is cleared on that path too, and no pointer to the caller's string remains.
    StmtScope scope(stmt);
    // A doomed transaction takes no more writes: outside it they would commit one by one.
    if (m_TransactionDepth > 0 && m_TransactionFailed)
        return false;
    BindText(stmt, 1, key);
    sqlite3_bind_int(stmt, 2, static_cast<int>(kind));
    // In autocommit mode SQLITE_DONE means committed, and with synchronous=FULL, synced.
    if (sqlite3_step(stmt) != SQLITE_DONE) {
        WriteFailed("writing '" + key + "'");
        return false;
    }
    Acknowledged();
    return true;
}

bool Settings::SetInt(const std::string& key, int value) {
    if (!m_Stmt)
        return false;
    sqlite3_bind_int(m_Stmt->upsert, 3, value);
    return Upsert(key, ESettingKind::Int);
}

bool Settings::SetFloat(const std::string& key, float value) {
    if (!m_Stmt)
        return false;
    // SQLite turns a NaN into NULL; reading a NULL float gives NaN back.
    if (std::isnan(value)) {
        sqlite3_bind_null(m_Stmt->upsert, 3);
    } else {
        sqlite3_bind_double(m_Stmt->upsert, 3, static_cast<double>(value));
    }
    return Upsert(key, ESettingKind::Float);
}

bool Settings::SetString(const std::string& key, const std::string& value) {
    if (!m_Stmt)
        return false;
    BindText(m_Stmt->upsert, 3, value);
    return Upsert(key, ESettingKind::Text);
}

bool Settings::Find(const std::string& key, ESettingKind kind) const {
    sqlite3_stmt* stmt = m_Stmt->select;
    // Expects the caller to hold a StmtScope. On true the statement stays on its row, so the
    // caller can read the value from column 1. A different kind counts as not found: GetInt on a
    // key saved by SetFloat gives the default, without conversion.
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW)
        return sqlite3_column_int(stmt, 0) == static_cast<int>(kind);
    if (rc != SQLITE_DONE)
        LogFailure(("reading '" + key + "'").c_str());
    return false;
}

int Settings::GetInt(const std::string& key, int def) const {
    if (!m_Stmt)
        return def;
    StmtScope scope(m_Stmt->select);
    if (!Find(key, ESettingKind::Int))
        return def;
    return sqlite3_column_int(m_Stmt->select, 1);
}

float Settings::GetFloat(const std::string& key, float def) const {
    if (!m_Stmt)
        return def;
    StmtScope scope(m_Stmt->select);
    if (!Find(key, ESettingKind::Float))
        return def;
    if (sqlite3_column_type(m_Stmt->select, 1) == SQLITE_NULL)
        return std::numeric_limits<float>::quiet_NaN();
    // Each float fits exactly in a double, so the value comes back unchanged.
    return static_cast<float>(sqlite3_column_double(m_Stmt->select, 1));
}

std::string Settings::GetString(const std::string& key, const std::string& def) const {
    if (!m_Stmt)
        return def;
    StmtScope scope(m_Stmt->select);
    if (!Find(key, ESettingKind::Text))
        return def;
    return ColumnText(m_Stmt->select, 1);
}

bool Settings::HasKey(const std::string& key) const {
    if (!m_Stmt)
        return false;
    sqlite3_stmt* stmt = m_Stmt->select;
    StmtScope scope(stmt);
    // Does not use Find, because a key exists here whatever its kind.
    BindText(stmt, 1, key);
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        LogFailure(("reading '" + key + "'").c_str());
    return rc == SQLITE_ROW;
}

void Settings::DeleteKey(const std::string& key) {
    if (!m_Stmt)
        return;
    StmtScope scope(m_Stmt->remove);
    BindText(m_Stmt->remove, 1, key);
    // Deleting a key that does not exist also ends in SQLITE_DONE and counts as success.
    if (sqlite3_step(m_Stmt->remove) != SQLITE_DONE) {
        WriteFailed("deleting '" + key + "'");
        return;
    }
    Acknowledged();
}

void Settings::DeleteAll() {
    if (!m_Stmt)
        return;
    StmtScope scope(m_Stmt->removeAll);
    if (sqlite3_step(m_Stmt->removeAll) != SQLITE_DONE) {
        WriteFailed("deleting all settings");
        return;
    }
    Acknowledged();
}

std::vector<SettingEntry> Settings::All() const {
    std::vector<SettingEntry> entries;
    if (!m_Stmt)
        return entries;
    sqlite3_stmt* stmt = m_Stmt->all;
    StmtScope scope(stmt);
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        SettingEntry entry;
        entry.key = ColumnText(stmt, 0);
        // The cast relies on the table's CHECK, which admits just the three known numbers. Only
        // the field belonging to the kind is filled; the others keep their initial values.
        entry.kind = static_cast<ESettingKind>(sqlite3_column_int(stmt, 1));
        switch (entry.kind) {
        case ESettingKind::Int: entry.intValue = sqlite3_column_int(stmt, 2); break;
        case ESettingKind::Float:
            entry.floatValue = sqlite3_column_type(stmt, 2) == SQLITE_NULL
                                   ? std::numeric_limits<float>::quiet_NaN()
                                   : static_cast<float>(sqlite3_column_double(stmt, 2));
            break;
        case ESettingKind::Text: entry.textValue = ColumnText(stmt, 2); break;
        }
        entries.push_back(std::move(entry));
    }
    // A failure partway is logged, and the entries read up to then are still returned.
    if (rc != SQLITE_DONE)
        LogFailure("listing settings");
    return entries;
}

bool Settings::IntegrityCheck() const {
    // Tests the connection and not m_Stmt, so the check also works when preparing the statements
    // failed.
    if (m_Db == nullptr)
        return false;
    std::vector<std::string> findings;
    if (RunIntegrityCheck(m_Db, findings) != SQLITE_OK) {
        LogFailure("integrity check");
        return false;
    }
    if (findings.empty())
        return true;
    const std::string where = m_Path.empty() ? std::string("the in-memory settings") : m_Path.string();
    Log::Error("Settings: integrity check of " + where + " found " + std::to_string(findings.size()) +
               " problem(s), first: " + findings.front());
    return false;
}

} // namespace fen
