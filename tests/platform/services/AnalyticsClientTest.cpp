/*
 * Drives the static AnalyticsClient against a real folder on disk and reads back what it wrote:
 * events go into a SQLite queue, and a Flush or Pump moves them on to a file of JSON lines. The
 * client's state is static, so the fixture shuts it down after each test before deleting the
 * folder. QueueHolder and FileSizeLimit provoke a locked queue and a failing write. The table in
 * the exactly-once test runs them as short scenarios that all end in the same check of the output
 * file.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/base/Log.h"
#include "platform/services/AnalyticsClient.h"

namespace fen {
namespace {

namespace fs = std::filesystem;

class AnalyticsClientTest : public ::testing::Test {
protected:
    // The process id and the test name keep the folders of parallel runs apart. The folder is only
    // cleared here, not created, so Initialize has to cope with a missing one.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("fenlow-analytics-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    // Shutdown comes first so the client is done with its files before they are deleted, and so
    // the next test starts uninitialised, which the test of early events depends on.
    void TearDown() override {
        AnalyticsClient::Shutdown();
        fs::remove_all(folder);
    }
    // Reads the output strictly: parse throws on a cut line, which fails the calling test. A
    // missing file yields an empty list, because the stream then has no lines to give.
    std::vector<nlohmann::json> Delivered() {
        std::vector<nlohmann::json> out;
        std::ifstream in(folder / "analytics-events.jsonl");
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));
        return out;
    }
    fs::path folder;
};

TEST_F(AnalyticsClientTest, EventsAreDeliveredAsJsonLinesWithNothingElse) {
    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    AnalyticsClient::NewProgressionEvent(EProgressionStatus::Complete, "mission3_completed");
    AnalyticsClient::NewProgressionEvent(EProgressionStatus::Fail, "mission0_failed");
    AnalyticsClient::NewDesignEvent("shop:open \"quoted\" ünïcode");
    EXPECT_EQ(AnalyticsClient::QueuedCount(), 3);
    EXPECT_EQ(AnalyticsClient::Flush(), 3);
    EXPECT_EQ(AnalyticsClient::QueuedCount(), 0);

    auto lines = Delivered();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["category"], "progression");
    EXPECT_EQ(lines[0]["status"], "Complete");
    EXPECT_EQ(lines[0]["progression"], "mission3_completed");
    EXPECT_EQ(lines[1]["status"], "Fail");
    EXPECT_EQ(lines[2]["category"], "design");
    // The quotes and the non-ASCII letters must survive the round trip, which they do only if the
    // writer escapes them properly.
    EXPECT_EQ(lines[2]["eventId"], "shop:open \"quoted\" ünïcode");
    // contains is used because operator[] on a non-const JSON object would add the missing key
    // with a null value.
    EXPECT_FALSE(lines[2].contains("status"));
    // Only these keys: no player, device or session identifiers.
    for (const auto& line : lines)
        for (const auto& [key, value] : line.items())
            EXPECT_TRUE(key == "id" || key == "category" || key == "status" || key == "progression" ||
                        key == "eventId" || key == "time")
                << key;
    // The event id: 128 random bits in hex, one of its own for every event.
    std::vector<std::string> ids;
    // Each hex digit carries 4 bits, so 128 bits make 32 digits. A line without an id yields the
    // default string and fails the size check instead of throwing.
    for (const auto& line : lines) {
        ids.push_back(line.value("id", std::string()));
        EXPECT_EQ(ids.back().size(), 32u);
        EXPECT_EQ(ids.back().find_first_not_of("0123456789abcdef"), std::string::npos) << ids.back();
    }
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_NE(ids[1], ids[2]);
}

TEST_F(AnalyticsClientTest, QueuedEventsSurviveARestart) {
    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    AnalyticsClient::NewProgressionEvent(EProgressionStatus::Start, "mission1_started");
    // A crash: the process ends without delivering. Reopening the queue file must find the event.
    fs::copy_file(folder / "analytics-queue.sqlite", folder / "copy.sqlite");
    // Committed rows may still sit in the write-ahead log and not yet in the main file, so a copy
    // without the log could miss the event.
    if (fs::exists(folder / "analytics-queue.sqlite-wal"))
        fs::copy_file(folder / "analytics-queue.sqlite-wal", folder / "copy.sqlite-wal");
    // The copies are taken by now, so whatever Shutdown does to the live files does not matter:
    // they are deleted next and the copies put in their place.
    AnalyticsClient::Shutdown();
    fs::remove(folder / "analytics-events.jsonl");
    fs::remove(folder / "analytics-queue.sqlite");
    fs::remove(folder / "analytics-queue.sqlite-wal");
    // The shared-memory file is an index of the old log. SQLite builds a new one on opening, so it
    // is removed and not copied.
    fs::remove(folder / "analytics-queue.sqlite-shm");
    fs::rename(folder / "copy.sqlite", folder / "analytics-queue.sqlite");
    if (fs::exists(folder / "copy.sqlite-wal"))
        fs::rename(folder / "copy.sqlite-wal", folder / "analytics-queue.sqlite-wal");

    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    EXPECT_EQ(AnalyticsClient::QueuedCount(), 1);
    // Delivery is left to Pump here, without a Flush: one step of 10 seconds must be enough to
    // send the restored event.
    AnalyticsClient::Pump(10.0);
    auto lines = Delivered();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["progression"], "mission1_started");
}

// A second game instance on the same data folder holding the queue's write lock.
class QueueHolder {
public:
    // BEGIN IMMEDIATE takes the write lock at once; a plain BEGIN would take it only at the first
    // write and block nobody until then.
    explicit QueueHolder(const fs::path& queue) {
        sqlite3_open(queue.c_str(), &m_Db);
        sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    }
    // Lets go after this long, from another thread, as the other instance would.
    void ReleaseAfter(std::chrono::milliseconds wait) {
        m_Release = std::thread([this, wait] {
            std::this_thread::sleep_for(wait);
            sqlite3_exec(m_Db, "COMMIT", nullptr, nullptr, nullptr);
        });
    }
    // The thread uses m_Db, so it is joined before the connection closes; destroying a joinable
    // thread would also end the process. If ReleaseAfter was not called, closing rolls the open
    // transaction back and frees the lock.
    ~QueueHolder() {
        if (m_Release.joinable())
            m_Release.join();
        sqlite3_close(m_Db);
    }

private:
    sqlite3* m_Db = nullptr;
    std::thread m_Release;
};

// The process may write no file past this size while it lives; the signal the kernel
// sends for such a write is ignored, so the write fails with EFBIG as on a full disk.
class FileSizeLimit {
public:
    // Only the soft limit is lowered. The hard limit stays as it was, so the destructor can raise
    // the soft one again without privileges. The limit holds for every file the process writes, so
    // keep the scope small.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_Before);
        m_Signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_Before;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit goes back before the signal handler does; in the other order a write in between
    // could still raise SIGXFSZ and kill the process.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_Before);
        std::signal(SIGXFSZ, m_Signal);
    }

private:
    rlimit m_Before{};
    void (*m_Signal)(int) = SIG_DFL;
};

// Every event sent in a row must come out exactly once, as a whole JSON line, whatever
// goes wrong between sending and delivery; and a delivery counts only what left the queue.
TEST_F(AnalyticsClientTest, EachEventIsDeliveredExactlyOnceAsAWholeLine) {
    // One scenario: run gets the folder and the two wrappers built in the loop below. It must send
    // through send, since the final check compares the output with the names recorded there.
    struct Row {
        const char* what;
        std::function<void(const fs::path& folder, const std::function<void(const char*)>& send,
                           const std::function<int()>& flush)>
            run;
    };
    const Row rows[] = {
        {"a batch cut short by the file size limit leaves no half line; the retry writes it whole",
         [](const fs::path& folder, auto& send, auto& flush) {
             send("a");
             send("b");
             EXPECT_EQ(flush(), 2);
             const auto size = fs::file_size(folder / "analytics-events.jsonl");
             send("c");
             send("d");
             {
                 // A line holds a 32-digit id and more, so 20 spare bytes cannot take even the
                 // first of the two new lines. The flush must therefore report 0 and leave both
                 // rows queued.
                 FileSizeLimit limit(size + 20); // room for a part of the next line only
                 EXPECT_EQ(flush(), 0);
             }
             EXPECT_EQ(fs::file_size(folder / "analytics-events.jsonl"), size) << "cut back to the last whole line";
             // With the limit lifted, the same two rows are still in the queue and go out whole.
             EXPECT_EQ(flush(), 2);
         }},
        {"an event sent while a second instance holds the queue waits for it instead of being dropped",
         [](const fs::path& folder, auto& send, auto& flush) {
             send("a");
             QueueHolder other(folder / "analytics-queue.sqlite");
             // The lock lasts 300 ms, within the client's busy timeout, so the next send has to
             // sit it out. A flush of 2 shows that the second event was not lost.
             other.ReleaseAfter(std::chrono::milliseconds(300));
             send("b");
             EXPECT_EQ(flush(), 2);
         }},
        {"a queue held past the busy timeout: the event waits in memory and no delivery is claimed",
         [](const fs::path& folder, auto& send, auto& flush) {
             send("a");
             QueueHolder other(folder / "analytics-queue.sqlite");
             // Whether or not a line reached the file during this attempt, the shared check later
             // demands exactly one for this event.
             EXPECT_EQ(flush(), 0) << "the rows cannot be deleted, so nothing is delivered";
             send("b"); // gives up after the busy timeout
             // Both places count: "a" is a row in the queue, "b" is held in memory because its
             // insert failed.
             EXPECT_EQ(AnalyticsClient::QueuedCount(), 2);
             // The lock is released from another thread, so the next send may still meet it for a
             // moment and wait. The flush then takes all three: the row, the event from memory and
             // the new one.
             other.ReleaseAfter(std::chrono::milliseconds(0));
             send("c");
             EXPECT_EQ(flush(), 3);
         }},
        {"a restart between writing the lines and deleting their rows writes nothing twice",
         [](const fs::path& folder, auto& send, auto& flush) {
             send("a");
             send("b");
             // The queue as it was before the delivery: the rows a crash would have kept.
             const fs::path queue = folder / "analytics-queue.sqlite";
             // The copies keep SQLite's suffixes, so that after the rename the log again carries
             // the name of its database, without which SQLite would not find it.
             for (const char* end : {"", "-wal"})
                 if (fs::exists(queue.string() + end))
                     fs::copy_file(queue.string() + end, folder / (std::string("kept") + end));
             EXPECT_EQ(flush(), 2);
             AnalyticsClient::Shutdown();
             for (const char* end : {"", "-wal", "-shm"})
                 fs::remove(queue.string() + end);
             for (const char* end : {"", "-wal"})
                 if (fs::exists(folder / (std::string("kept") + end)))
                     fs::rename(folder / (std::string("kept") + end), queue.string() + end);
             // A failing ASSERT leaves only this lambda; the shared check after run still takes
             // place.
             ASSERT_TRUE(AnalyticsClient::Initialize(folder));
             // This is the state after the crash: both lines are in the output file and both rows
             // are back in the queue.
             EXPECT_EQ(AnalyticsClient::QueuedCount(), 2);
             send("c");
             // The result counts rows that left the queue, not lines written: 3 leave, but only
             // "c" adds a line.
             EXPECT_EQ(flush(), 3) << "the two already in the file leave the queue, the new one is written";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The client is still initialised from the row before, so it is shut down before its
        // folder is removed and set up anew.
        AnalyticsClient::Shutdown();
        fs::remove_all(folder);
        ASSERT_TRUE(AnalyticsClient::Initialize(folder));
        std::vector<std::string> sent;
        auto send = [&sent](const char* name) {
            sent.emplace_back(name);
            AnalyticsClient::NewDesignEvent(name);
        };
        // Delivered means gone from the queue: the count returned must match.
        auto flush = [] {
            // Compares the claim with the change in the queue: with 2 events before and 2 after a
            // failed write, Flush must return 0.
            const int before = AnalyticsClient::QueuedCount();
            const int delivered = AnalyticsClient::Flush();
            EXPECT_EQ(delivered, before - AnalyticsClient::QueuedCount()) << "delivered as counted";
            return delivered;
        };
        row.run(folder, send, flush);
        flush();
        EXPECT_EQ(AnalyticsClient::QueuedCount(), 0);

        std::ifstream in(folder / "analytics-events.jsonl", std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(text.empty() || text.back() == '\n') << "the file ends with a whole line";
        std::map<std::string, int> seen;
        std::map<std::string, int> ids;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);) {
            const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            // Parsing without exceptions gives a discarded value for a broken line, which is no
            // object. It is reported and skipped, so the remaining lines are still checked.
            if (!j.is_object()) {
                ADD_FAILURE() << "not a whole JSON line: " << line;
                continue;
            }
            ++seen[j.value("eventId", std::string())];
            ++ids[j.value("id", std::string())];
        }
        // Comparing whole maps catches lost, doubled and unexpected events alike. Names must be
        // unique within a row, since each is expected exactly once.
        std::map<std::string, int> once;
        for (const std::string& name : sent)
            once[name] = 1;
        EXPECT_EQ(seen, once);
        for (const auto& [id, count] : ids)
            EXPECT_EQ(count, 1) << "event id " << id;
    }
}

TEST_F(AnalyticsClientTest, ACutLastLineLeftByAKilledWriteIsRemovedBeforeTheNextDelivery) {
    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    AnalyticsClient::NewDesignEvent("a");
    EXPECT_EQ(AnalyticsClient::Flush(), 1);
    // The process was killed inside the next write (its rows are still queued).
    std::ofstream(folder / "analytics-events.jsonl", std::ios::app | std::ios::binary) << R"({"id": "0f", "categ)";
    // The cut tail has no newline, so appending this event straight after it would merge the two
    // into one unreadable line.
    AnalyticsClient::NewDesignEvent("b");
    LogCapture cap;
    // Removing the cut line does not count as a delivery; only "b" does.
    EXPECT_EQ(AnalyticsClient::Flush(), 1);
    EXPECT_TRUE(cap.Contains(ELogLevel::Warning, "cut last line was removed from analytics-events.jsonl"));
    auto lines = Delivered();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["eventId"], "a");
    EXPECT_EQ(lines[1]["eventId"], "b");
}

TEST_F(AnalyticsClientTest, EventsBeforeInitialiseAreDroppedWithOneWarning) {
    LogCapture cap;
    AnalyticsClient::NewDesignEvent("a");
    AnalyticsClient::NewDesignEvent("b");
    EXPECT_EQ(cap.Count(ELogLevel::Warning, "not initialised"), 1);
    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    EXPECT_EQ(AnalyticsClient::QueuedCount(), 0);
}

TEST_F(AnalyticsClientTest, UnwritableOutputKeepsEventsQueued) {
    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    // A directory under the output's name makes opening the file for writing fail whatever rights
    // the test runs with, which file permissions would not do for root.
    fs::create_directories(folder / "analytics-events.jsonl");
    LogCapture cap;
    AnalyticsClient::NewDesignEvent("x");
    EXPECT_EQ(AnalyticsClient::Flush(), 0);
    EXPECT_EQ(AnalyticsClient::QueuedCount(), 1);
    EXPECT_TRUE(cap.Contains(ELogLevel::Error, "events stay queued"));
    // The data folder's path names the user: the log names the file only.
    EXPECT_FALSE(cap.Contains(folder.string()));
}

TEST_F(AnalyticsClientTest, UnusableDataFolderFailsWithoutNamingIt) {
    fs::create_directories(folder.parent_path());
    // A plain file takes the folder's place, so no files can be created below that path.
    // TearDown's remove_all deletes it like a folder.
    std::ofstream(folder) << "not a folder";
    LogCapture cap;
    EXPECT_FALSE(AnalyticsClient::Initialize(folder));
    EXPECT_FALSE(AnalyticsClient::initialized());
    EXPECT_TRUE(cap.Contains(ELogLevel::Error, "Analytics client cannot use the data folder"));
    EXPECT_FALSE(cap.Contains(folder.string()));
}

} // namespace
} // namespace fen
