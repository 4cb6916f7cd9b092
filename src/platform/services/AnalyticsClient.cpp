#include "platform/services/AnalyticsClient.h"
#include "platform/base/JsonText.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <deque>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/DurableStorage.h"

namespace fen {

const char* ToString(EProgressionStatus status) {
    switch (status) {
    case EProgressionStatus::Start: return "Start";
    case EProgressionStatus::Complete: return "Complete";
    case EProgressionStatus::Fail: return "Fail";
    }
    return "Start";
}

namespace AnalyticsClient {

namespace {

constexpr double kDeliveryInterval = 5.0;
// Events kept in memory while the queue cannot take them; past this many the oldest go.
constexpr size_t kMostWaiting = 1000;

// An event that could not be queued yet (another game instance held the queue past the
// busy timeout, or the disk refused it); it goes in before anything sent after it.
struct Waiting {
    std::string kind;
    std::optional<std::string> status;
    std::string name;
    std::string time;
};

struct State {
    sqlite3* db = nullptr;
    std::filesystem::path folder;
    bool inMemory = false;
    double sinceDelivery = 0.0;
    bool warnedUninitialised = false;
    std::deque<Waiting> waiting;
};

State& S() {
    static State state;
    return state;
}

std::string UtcNow() {
    std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

// A text column, empty for NULL.
std::string ColumnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t != nullptr ? std::string(reinterpret_cast<const char*>(t)) : std::string();
}

bool Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Log::Error(std::string("Analytics queue: ") + (message != nullptr ? message : sqlite3_errstr(rc)));
        sqlite3_free(message);
        return false;
    }
    return true;
}

void Rollback(sqlite3* db) { sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr); }

// Each row gets its event id here: 128 random bits as 32 hex digits.
bool Insert(sqlite3* db, const Waiting& e) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(
            db, "INSERT INTO events(kind, status, name, time, uid) VALUES(?1, ?2, ?3, ?4, lower(hex(randomblob(16))))",
            -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(db));
        return false;
    }
    sqlite3_bind_text(stmt, 1, e.kind.c_str(), -1, SQLITE_STATIC);
    if (e.status)
        sqlite3_bind_text(stmt, 2, e.status->c_str(), -1, SQLITE_STATIC);
    else
        sqlite3_bind_null(stmt, 2);
    sqlite3_bind_text(stmt, 3, e.name.data(), static_cast<int>(e.name.size()), SQLITE_STATIC);
    sqlite3_bind_text(stmt, 4, e.time.c_str(), -1, SQLITE_STATIC);
    const bool ok = sqlite3_step(stmt) == SQLITE_DONE;
    if (!ok)
        Log::Warning(std::string("Analytics queue: ") + sqlite3_errmsg(db) + "; the event waits in memory");
    sqlite3_finalize(stmt);
    if (ok)
        DurableStorage::Flush();
    return ok;
}

// Queues the waiting events, oldest first; stops at the first the queue refuses.
void QueueWaiting() {
    State& s = S();
    while (!s.waiting.empty() && Insert(s.db, s.waiting.front()))
        s.waiting.pop_front();
}

void Enqueue(const char* kind, const char* status, std::string_view name) {
    State& s = S();
    if (s.db == nullptr) {
        if (!s.warnedUninitialised)
            Log::Warning("Analytics events are dropped: the client is not initialised");
        s.warnedUninitialised = true;
        return;
    }
    Waiting e{kind, status != nullptr ? std::optional<std::string>(status) : std::nullopt, std::string(name), UtcNow()};
    // Behind events already waiting, so the order holds; the next delivery queues them all.
    if (!s.waiting.empty() || !Insert(s.db, e)) {
        if (s.waiting.size() >= kMostWaiting) {
            Log::Error("Analytics queue refuses events; the oldest waiting one is dropped");
            s.waiting.pop_front();
        }
        s.waiting.push_back(std::move(e));
    }
}

// The queue position of the event that a delivered line names, 0 when it is not queued.
sqlite3_int64 QueuedPositionOf(sqlite3* db, const std::string& line) {
    if (line.empty())
        return 0;
    const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_object() || !j.contains("id") || !j["id"].is_string())
        return 0;
    const std::string uid = j["id"].get<std::string>();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_int64 position = 0;
    if (sqlite3_prepare_v2(db, "SELECT id FROM events WHERE uid = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, uid.c_str(), -1, SQLITE_STATIC);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            position = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    return position;
}

// Deletes the rows up to a queue position; -1 when the queue refused.
int DeleteUpTo(sqlite3* db, sqlite3_int64 last) {
    sqlite3_stmt* del = nullptr;
    int removed = -1;
    if (sqlite3_prepare_v2(db, "DELETE FROM events WHERE id <= ?1", -1, &del, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(del, 1, last);
        if (sqlite3_step(del) == SQLITE_DONE)
            removed = sqlite3_changes(db);
    }
    if (removed < 0)
        Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(db));
    sqlite3_finalize(del);
    return removed;
}

// Queue files written before events had ids get the column, and their rows an id each.
bool AddEventIds(sqlite3* db) {
    sqlite3_stmt* probe = nullptr;
    const bool has = sqlite3_prepare_v2(db, "SELECT uid FROM events LIMIT 0", -1, &probe, nullptr) == SQLITE_OK;
    sqlite3_finalize(probe);
    if (has)
        return true;
    return Exec(db, "ALTER TABLE events ADD COLUMN uid TEXT; "
                    "UPDATE events SET uid = lower(hex(randomblob(16))) WHERE uid IS NULL");
}

void Close() {
    State& s = S();
    if (!s.waiting.empty())
        Log::Error(std::to_string(s.waiting.size()) + " analytics events could not be queued and are lost");
    s.waiting.clear();
    if (s.db != nullptr)
        sqlite3_close(s.db);
    s.db = nullptr;
    s.folder.clear();
    s.inMemory = false;
}

} // namespace

bool Initialize(const std::filesystem::path& dataFolder) {
    State& s = S();
    if (s.db != nullptr && s.folder == dataFolder && s.inMemory == dataFolder.empty())
        return true;
    Close();
    std::string error;
    // The logs name files, never their folders: a data folder path holds the user's name.
    if (!dataFolder.empty() && !EnsureFolder(dataFolder, error)) {
        Log::Error("Analytics client cannot use the data folder");
        return false;
    }
    sqlite3* db = nullptr;
    std::string file = dataFolder.empty() ? std::string(":memory:") : (dataFolder / "analytics-queue.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        Log::Error("Analytics client cannot open its queue: " +
                   std::string(db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return false;
    }
    // A second game instance on the same data folder writes this queue too: wait for it
    // as the stored settings do, rather than drop the event sent at that moment.
    sqlite3_busy_timeout(db, kStoreBusyTimeoutMs);
    // WAL with full sync: an event that was queued is on disk even if the game is killed.
    if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
                  "status TEXT, name TEXT NOT NULL, time TEXT NOT NULL, uid TEXT)") ||
        !AddEventIds(db)) {
        sqlite3_close(db);
        return false;
    }
    s.db = db;
    s.folder = dataFolder;
    s.inMemory = dataFolder.empty();
    s.sinceDelivery = 0.0;
    s.warnedUninitialised = false;
    return true;
}

bool initialized() { return S().db != nullptr; }

void NewProgressionEvent(EProgressionStatus status, std::string_view progression) {
    Enqueue("progression", ToString(status), progression);
}

void NewDesignEvent(std::string_view eventId) { Enqueue("design", nullptr, eventId); }

int Flush() {
    State& s = S();
    if (s.db == nullptr || s.inMemory)
        return 0;
    QueueWaiting();
    // The queue refused them just now: it is held, and the rows could not go either.
    if (!s.waiting.empty())
        return 0;
    // The queue's write lock also guards the output: a second game instance delivering
    // into the same folder waits here instead of writing between our lines.
    if (!Exec(s.db, "BEGIN IMMEDIATE"))
        return 0;
    JsonLinesFile out;
    if (!out.Open(outputPath())) {
        Rollback(s.db);
        Log::Error("Analytics client cannot write " + outputPath().filename().string() + "; events stay queued");
        return 0;
    }
    int delivered = 0;
    // A crash after lines were written and before their rows went leaves both: the last
    // line names the newest of them, and batches go in queue order, so every row up to it
    // is in the file already.
    if (const sqlite3_int64 written = QueuedPositionOf(s.db, out.LastLine()); written > 0) {
        const int removed = DeleteUpTo(s.db, written);
        if (removed < 0) {
            Rollback(s.db);
            return 0;
        }
        delivered += removed;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT id, kind, status, name, time, uid FROM events ORDER BY id", -1, &stmt,
                           nullptr) != SQLITE_OK) {
        Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(s.db));
        Rollback(s.db);
        return 0;
    }
    std::string lines;
    sqlite3_int64 last = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        last = sqlite3_column_int64(stmt, 0);
        const std::string kind = ColumnText(stmt, 1);
        nlohmann::ordered_json line;
        line["id"] = ColumnText(stmt, 5);
        line["category"] = kind;
        if (sqlite3_column_type(stmt, 2) != SQLITE_NULL)
            line["status"] = ColumnText(stmt, 2);
        line[kind == "progression" ? "progression" : "eventId"] = ColumnText(stmt, 3);
        line["time"] = ColumnText(stmt, 4);
        // Names come from scene data and may hold any bytes; keep the file valid JSON.
        lines += JsonText(line);
        lines += '\n';
    }
    sqlite3_finalize(stmt);
    const std::int64_t mark = out.size();
    if (!lines.empty()) {
        // One batch, whole and synced, or none of it: the file only ever holds whole lines.
        if (!out.Append(lines)) {
            Rollback(s.db);
            Log::Error("Analytics client cannot write " + outputPath().filename().string() + "; events stay queued");
            return 0;
        }
        // Delivered only once their rows are gone; otherwise the lines are taken back.
        const int removed = DeleteUpTo(s.db, last);
        if (removed < 0) {
            out.CutBack(mark);
            Rollback(s.db);
            return 0;
        }
        delivered += removed;
    }
    if (!Exec(s.db, "COMMIT")) {
        out.CutBack(mark);
        Rollback(s.db);
        return 0;
    }
    DurableStorage::Flush();
    return delivered;
}

int QueuedCount() {
    State& s = S();
    if (s.db == nullptr)
        return 0;
    sqlite3_stmt* stmt = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(s.db, "SELECT COUNT(*) FROM events", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n + static_cast<int>(s.waiting.size());
}

std::vector<AnalyticsEvent> QueuedEvents() {
    std::vector<AnalyticsEvent> out;
    State& s = S();
    if (s.db == nullptr)
        return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT kind, status, name FROM events ORDER BY id", -1, &stmt, nullptr) ==
        SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.push_back({ColumnText(stmt, 0), ColumnText(stmt, 1), ColumnText(stmt, 2)});
    }
    sqlite3_finalize(stmt);
    for (const Waiting& e : s.waiting)
        out.push_back({e.kind, e.status.value_or(""), e.name});
    return out;
}

void Pump(double dt) {
    State& s = S();
    if (s.db == nullptr)
        return;
    s.sinceDelivery += dt;
    if (s.sinceDelivery < kDeliveryInterval)
        return;
    s.sinceDelivery = 0.0;
    Flush();
}

std::filesystem::path queuePath() {
    return S().folder.empty() ? std::filesystem::path() : S().folder / "analytics-queue.sqlite";
}

std::filesystem::path outputPath() {
    return S().folder.empty() ? std::filesystem::path() : S().folder / "analytics-events.jsonl";
}

void Shutdown() {
    Flush();
    Close();
}

} // namespace AnalyticsClient

} // namespace fen
