#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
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
    void SetUp() override {
        folder = fs::temp_directory_path() / ("fenlow-analytics-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override {
        AnalyticsClient::Shutdown();
        fs::remove_all(folder);
    }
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
    EXPECT_EQ(lines[2]["eventId"], "shop:open \"quoted\" ünïcode");
    EXPECT_FALSE(lines[2].contains("status"));
    // Only these keys: no player, device or session identifiers.
    for (const auto& line : lines)
        for (const auto& [key, value] : line.items())
            EXPECT_TRUE(key == "category" || key == "status" || key == "progression" || key == "eventId" || key == "time") << key;
}

TEST_F(AnalyticsClientTest, QueuedEventsSurviveARestart) {
    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    AnalyticsClient::NewProgressionEvent(EProgressionStatus::Start, "mission1_started");
    // A crash: the process ends without delivering. Reopening the queue file must find the event.
    fs::copy_file(folder / "analytics-queue.sqlite", folder / "copy.sqlite");
    if (fs::exists(folder / "analytics-queue.sqlite-wal"))
        fs::copy_file(folder / "analytics-queue.sqlite-wal", folder / "copy.sqlite-wal");
    AnalyticsClient::Shutdown();
    fs::remove(folder / "analytics-events.jsonl");
    fs::remove(folder / "analytics-queue.sqlite");
    fs::remove(folder / "analytics-queue.sqlite-wal");
    fs::remove(folder / "analytics-queue.sqlite-shm");
    fs::rename(folder / "copy.sqlite", folder / "analytics-queue.sqlite");
    if (fs::exists(folder / "copy.sqlite-wal")) fs::rename(folder / "copy.sqlite-wal", folder / "analytics-queue.sqlite-wal");

    ASSERT_TRUE(AnalyticsClient::Initialize(folder));
    EXPECT_EQ(AnalyticsClient::QueuedCount(), 1);
    AnalyticsClient::Pump(10.0);
    auto lines = Delivered();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["progression"], "mission1_started");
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
    std::ofstream(folder) << "not a folder";
    LogCapture cap;
    EXPECT_FALSE(AnalyticsClient::Initialize(folder));
    EXPECT_FALSE(AnalyticsClient::initialized());
    EXPECT_TRUE(cap.Contains(ELogLevel::Error, "Analytics client cannot use the data folder"));
    EXPECT_FALSE(cap.Contains(folder.string()));
}

} // namespace
} // namespace fen
