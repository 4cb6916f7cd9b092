#include "platform/services/AnalyticsClient.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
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

struct State {
    sqlite3* db = nullptr;
    std::filesystem::path folder;
    bool inMemory = false;
    double sinceDelivery = 0.0;
    bool warnedUninitialised = false;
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

void Enqueue(const char* kind, const char* status, std::string_view name) {
    State& s = S();
    if (s.db == nullptr) {
        if (!s.warnedUninitialised) Log::Warning("Analytics events are dropped: the client is not initialised");
        s.warnedUninitialised = true;
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s.db, "INSERT INTO events(kind, status, name, time) VALUES(?1, ?2, ?3, ?4)", -1, &stmt, nullptr) !=
        SQLITE_OK) {
        Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(s.db));
        return;
    }
    std::string time = UtcNow();
    sqlite3_bind_text(stmt, 1, kind, -1, SQLITE_STATIC);
    if (status != nullptr)
        sqlite3_bind_text(stmt, 2, status, -1, SQLITE_STATIC);
    else
        sqlite3_bind_null(stmt, 2);
    sqlite3_bind_text(stmt, 3, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 4, time.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(stmt) != SQLITE_DONE) Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(s.db));
    sqlite3_finalize(stmt);
    DurableStorage::Flush();
}

void Close() {
    State& s = S();
    if (s.db != nullptr) sqlite3_close(s.db);
    s.db = nullptr;
    s.folder.clear();
    s.inMemory = false;
}

} // namespace

bool Initialize(const std::filesystem::path& dataFolder) {
    State& s = S();
    if (s.db != nullptr && s.folder == dataFolder && s.inMemory == dataFolder.empty()) return true;
    Close();
    std::string error;
    // The logs name files, never their folders: a data folder path holds the user's name.
    if (!dataFolder.empty() && !EnsureFolder(dataFolder, error)) {
        Log::Error("Analytics client cannot use the data folder");
        return false;
    }
    sqlite3* db = nullptr;
    std::string file = dataFolder.empty() ? std::string(":memory:") : (dataFolder / "analytics-queue.sqlite").string();
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) !=
        SQLITE_OK) {
        Log::Error("Analytics client cannot open its queue: " + std::string(db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
        sqlite3_close(db);
        return false;
    }
    // WAL with full sync: an event that was queued is on disk even if the game is killed.
    if (!Exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;") ||
        !Exec(db, "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY AUTOINCREMENT, kind TEXT NOT NULL, "
                  "status TEXT, name TEXT NOT NULL, time TEXT NOT NULL)")) {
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
    if (s.db == nullptr || s.inMemory) return 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT id, kind, status, name, time FROM events ORDER BY id", -1, &stmt, nullptr) != SQLITE_OK) {
        Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(s.db));
        return 0;
    }
    std::string lines;
    sqlite3_int64 last = 0;
    int count = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        last = sqlite3_column_int64(stmt, 0);
        const std::string kind = ColumnText(stmt, 1);
        nlohmann::json line;
        line["category"] = kind;
        if (sqlite3_column_type(stmt, 2) != SQLITE_NULL) line["status"] = ColumnText(stmt, 2);
        line[kind == "progression" ? "progression" : "eventId"] = ColumnText(stmt, 3);
        line["time"] = ColumnText(stmt, 4);
        // Names come from scene data and may hold any bytes; keep the file valid JSON.
        lines += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        lines += '\n';
        ++count;
    }
    sqlite3_finalize(stmt);
    if (count == 0) return 0;
    std::ofstream out(outputPath(), std::ios::app | std::ios::binary);
    out << lines;
    out.flush();
    if (!out) {
        Log::Error("Analytics client cannot write " + outputPath().filename().string() + "; events stay queued");
        return 0;
    }
    out.close();
    sqlite3_stmt* del = nullptr;
    if (sqlite3_prepare_v2(s.db, "DELETE FROM events WHERE id <= ?1", -1, &del, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(del, 1, last);
        if (sqlite3_step(del) != SQLITE_DONE) Log::Error(std::string("Analytics queue: ") + sqlite3_errmsg(s.db));
    }
    sqlite3_finalize(del);
    DurableStorage::Flush();
    return count;
}

int QueuedCount() {
    State& s = S();
    if (s.db == nullptr) return 0;
    sqlite3_stmt* stmt = nullptr;
    int n = 0;
    if (sqlite3_prepare_v2(s.db, "SELECT COUNT(*) FROM events", -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return n;
}

std::vector<AnalyticsEvent> QueuedEvents() {
    std::vector<AnalyticsEvent> out;
    State& s = S();
    if (s.db == nullptr) return out;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT kind, status, name FROM events ORDER BY id", -1, &stmt, nullptr) == SQLITE_OK) {
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out.push_back({ColumnText(stmt, 0), ColumnText(stmt, 1), ColumnText(stmt, 2)});
    }
    sqlite3_finalize(stmt);
    return out;
}

void Pump(double dt) {
    State& s = S();
    if (s.db == nullptr) return;
    s.sinceDelivery += dt;
    if (s.sinceDelivery < kDeliveryInterval) return;
    s.sinceDelivery = 0.0;
    Flush();
}

std::filesystem::path queuePath() { return S().folder.empty() ? std::filesystem::path() : S().folder / "analytics-queue.sqlite"; }

std::filesystem::path outputPath() { return S().folder.empty() ? std::filesystem::path() : S().folder / "analytics-events.jsonl"; }

void Shutdown() {
    Flush();
    Close();
}

} // namespace AnalyticsClient

} // namespace fen
