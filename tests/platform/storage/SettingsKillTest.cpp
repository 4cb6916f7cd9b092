// Kills a writer process at random moments and checks that every write it was told had
// succeeded is still there afterwards. The test program re-runs itself as the writer.
#include "platform/storage/Settings.h"

#include "StorageTestUtil.h"
#include "platform/base/Log.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr const char* kChildDbEnv = "FENLOW_KILL_CHILD_DB";
constexpr const char* kChildRoundEnv = "FENLOW_KILL_CHILD_ROUND";
constexpr const char* kChildTest = "SettingsKill.ChildWriter";
// Gives a failed run's seed back, so the next run draws the same kill delays.
constexpr const char* kSeedEnv = "FENLOW_KILL_SEED";

unsigned KillSeed() {
    const char* text = std::getenv(kSeedEnv);
    if (text == nullptr || *text == '\0')
        return std::random_device{}();
    const char* end = text + std::strlen(text);
    unsigned seed = 0;
    const auto [stop, error] = std::from_chars(text, end, seed);
    if (error != std::errc() || stop != end)
        ADD_FAILURE() << kSeedEnv << " is not a whole number: \"" << text << '"';
    return seed;
}

std::string KeyFor(int round, int i) {
    // Appended piece by piece: g++ 12 at -O2 warns falsely about "literal" + std::string.
    std::string key = "r";
    key += std::to_string(round);
    key += '.';
    key += std::to_string(i);
    return key;
}

// The writer: stores numbered keys until killed and reports each one only after
// SetInt said it was stored. Skipped unless started by the test below.
TEST(SettingsKill, ChildWriter) {
    const char* db = std::getenv(kChildDbEnv);
    const char* roundText = std::getenv(kChildRoundEnv);
    if (db == nullptr || roundText == nullptr)
        GTEST_SKIP() << "runs only as the kill test's child process";
    const int round = std::atoi(roundText);
    auto settings = fen::Settings::Open(db);
    if (!settings->IsPersistent())
        _exit(3);
    // A parent that died never kills us: stop on our own eventually.
    const auto deadline = Clock::now() + 20s;
    for (int i = 0; Clock::now() < deadline; ++i) {
        if (!settings->SetInt(KeyFor(round, i), i))
            _exit(4);
        const std::string line = "ack " + std::to_string(i) + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            _exit(5);
    }
    _exit(6);
}

class Writer {
public:
    Writer(const std::filesystem::path& db, int round) {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        m_Read = fds[0];

        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) {
            if (std::strncmp(*e, "FENLOW_KILL_CHILD_", 18) != 0)
                env.emplace_back(*e);
        }
        env.push_back(std::string(kChildDbEnv) + "=" + db.string());
        env.push_back(std::string(kChildRoundEnv) + "=" + std::to_string(round));
        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string exe = "/proc/self/exe";
        std::string filter = std::string("--gtest_filter=") + kChildTest;
        char* argv[] = {exe.data(), filter.data(), nullptr};

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        if (posix_spawn(&m_Pid, exe.c_str(), &actions, nullptr, argv, envp.data()) != 0)
            m_Pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
    }
    ~Writer() {
        if (m_Pid > 0) {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Read >= 0)
            close(m_Read);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    bool started() const { return m_Pid > 0 && m_Read >= 0; }
    const std::vector<int>& acked() const { return m_Acked; }

    // Collects acknowledgments until the deadline or the end of the output (or the first one).
    void ReadUntil(Clock::time_point deadline, bool untilFirstAck = false) {
        while (!m_Eof && !(untilFirstAck && !m_Acked.empty())) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0)
                return;
            pollfd p{m_Read, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) > 0)
                ReadOnce();
        }
    }

    // SIGKILLs the writer, drains what it had already written, and returns its wait status.
    int Kill() {
        kill(m_Pid, SIGKILL);
        while (!m_Eof)
            ReadOnce();
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return status;
    }

private:
    void ReadOnce() {
        char buffer[4096];
        const ssize_t n = read(m_Read, buffer, sizeof buffer);
        if (n <= 0) {
            if (n == 0 || errno != EINTR)
                m_Eof = true;
            return;
        }
        m_Pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t end;
        // Only whole lines count: a line cut by the kill was never acknowledged.
        while ((end = m_Pending.find('\n')) != std::string::npos) {
            const std::string line = m_Pending.substr(0, end);
            m_Pending.erase(0, end + 1);
            if (line.rfind("ack ", 0) == 0)
                m_Acked.push_back(std::stoi(line.substr(4)));
        }
    }

    pid_t m_Pid = -1;
    int m_Read = -1;
    bool m_Eof = false;
    std::string m_Pending;
    std::vector<int> m_Acked;
};

TEST(SettingsKill, AcknowledgedWritesSurviveSigkill) {
    fen::test::TempFolder tmp;
    const auto file = tmp / "settings.db";
    const unsigned seed = KillSeed();
    const std::string replay = std::string(kSeedEnv) + "=" + std::to_string(seed);
    std::printf("kill test seed %u (replay: %s)\n", seed, replay.c_str());
    std::fflush(stdout);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", replay with " + replay);
    RecordProperty("seed", std::to_string(seed));
    std::mt19937 rng(seed);
    constexpr int kRounds = 20;
    std::vector<std::vector<int>> acked(kRounds);
    std::size_t total = 0;

    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Writer writer(file, round);
        ASSERT_TRUE(writer.started());
        if (round % 5 == 0) {
            // Some kills land while the child is still opening (creating or recovering) the file.
            writer.ReadUntil(Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 15)(rng)));
        } else {
            writer.ReadUntil(Clock::now() + 5s, true);
            ASSERT_FALSE(writer.acked().empty()) << "the writer never acknowledged a write";
            writer.ReadUntil(Clock::now() + std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 100)(rng)));
        }
        const int status = writer.Kill();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended by itself, status " << status;
        acked[round] = writer.acked();
        total += acked[round].size();
    }
    ASSERT_GT(total, 0u);
    RecordProperty("acknowledged_writes", static_cast<int>(total));

    fen::LogCapture cap;
    auto settings = fen::Settings::Open(file);
    ASSERT_TRUE(settings->IsPersistent());
    EXPECT_TRUE(settings->IntegrityCheck());
    for (int round = 0; round < kRounds; ++round) {
        for (int i : acked[round]) {
            ASSERT_EQ(settings->GetInt(KeyFor(round, i), -1), i)
                << "acknowledged write " << KeyFor(round, i) << " lost";
        }
    }
    EXPECT_EQ(cap.Count(fen::ELogLevel::Error), 0);
    for (const auto& name : fen::test::FileNames(tmp.path())) {
        EXPECT_EQ(name.find(".corrupt-"), std::string::npos) << "a killed but sound file was moved aside: " << name;
    }
}

} // namespace
