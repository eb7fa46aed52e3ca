// The save survives being killed: at random moments while the game saves again and again, and right
// before and right after each file call of one save. Every time the preferences file reads back and holds
// the record of the last save that reported success, or of the one in flight.
//
// The long run: TARVO_PROOF_KILLS=10000 build/tests/tests_proofs --gtest_filter='SaveCrash.KilledAtRandom*'
// (tools/proofs/kill-loop.sh).
#include "proofs/ProofRun.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace Proofs;

namespace {

// Starts the saver saving until killed; its standard output is the read end returned.
pid_t StartSaver(const std::filesystem::path& data, const std::filesystem::path& errors, int& output) {
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return -1;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        int err = ::open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(err, 2);
        std::string saver = SaverPath().string();
        std::string folder = data.string();
        std::string zero = "0";
        char* argv[] = {saver.data(), folder.data(), zero.data(), nullptr};
        ::execv(argv[0], argv);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        ::_exit(127);
    }
    ::close(pipeEnds[1]);
    output = pipeEnds[0];
    return pid;
}

// Reads until the text holds a complete line, or to the end with untilEnd.
bool ReadLines(int fd, std::string& text, bool untilEnd) {
    char buffer[4096];
    while (untilEnd || text.find('\n') == std::string::npos) {
        ssize_t n = ::read(fd, buffer, sizeof(buffer));
        if (n <= 0) {
            return n == 0 && untilEnd;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

TEST(SaveCrash, KilledAtRandomMomentsTheFileHoldsTheLastReportedSaveOrTheOneInFlight) {
    const char* kills = std::getenv("TARVO_PROOF_KILLS");
    const int rounds = kills ? std::atoi(kills) : 300;
    const char* seedText = std::getenv("TARVO_PROOF_SEED");
    const unsigned seed = seedText ? static_cast<unsigned>(std::atol(seedText)) : 20261224u;
    TestSupport::TempDir dir;
    const auto data = dir.Path() / "data";

    // A few saves first, to time one: kills then land within about three saves after the first report.
    const auto started = std::chrono::steady_clock::now();
    auto warmUp = RunSaver(data, 20);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    ASSERT_EQ(warmUp.exitCode, 0) << warmUp.err;
    ASSERT_EQ(warmUp.lastSaved, 20);
    const long saveMicroseconds =
        std::max<long>(100, std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count() / 40);

    std::mt19937 random(seed);
    long previous = 20;
    int inFlight = 0;
    int notStarted = 0;
    for (int round = 0; round < rounds; ++round) {
        int output = -1;
        pid_t pid = StartSaver(data, dir.Path() / "saver.err", output);
        ASSERT_GT(pid, 0);
        std::string text;
        if (!ReadLines(output, text, false)) {
            int status = 0;
            ::waitpid(pid, &status, 0);
            ::close(output);
            // A machine short of memory may refuse to start a process; that round is run again.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127 && ++notStarted < 20) {
                --round;
                continue;
            }
            FAIL() << "the saver never saved in round " << round << " (status " << status
                   << "): " << ReadBytes(dir.Path() / "saver.err");
        }
        ::usleep(static_cast<useconds_t>(random() % (3 * saveMicroseconds)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        ReadLines(output, text, true);
        ::close(output);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver ended by itself in round " << round;

        const long reported = LastSaved(text);
        std::string why;
        const long stored = StoredSaves(data, why);
        ASSERT_GE(stored, 0) << "round " << round << " (seed " << seed << "): " << why;
        ASSERT_TRUE(stored == reported || stored == reported + 1)
            << "round " << round << " (seed " << seed << "): the file holds save " << stored
            << ", the last reported save is " << reported;
        ASSERT_GE(stored, previous) << "round " << round << " went back to an older save";
        inFlight += stored == reported + 1 ? 1 : 0;
        previous = stored;
    }
    std::cout << rounds << " kills (seed " << seed << "), the last at save " << previous << "; " << inFlight
              << " caught a save complete on disk but not yet reported; " << notStarted
              << " saver starts refused by the system and retried\n";
}

// The kill comes just before, then just after, each watched file call of one save in turn (the fault
// library counts opens, writes, syncs, closes and renames below the data folder).
TEST(SaveCrash, KilledAtEachFileCallOfTheSavePathTheFileIsTheOldOrTheNewSave) {
    TestSupport::TempDir dir;
    const auto data = dir.Path() / "data";
    for (const bool after : {false, true}) {
        std::filesystem::remove_all(data);
        ASSERT_EQ(RunSaver(data, 1).exitCode, 0);
        long calls = 0;
        for (long at = 1;; ++at) {
            ASSERT_LT(at, 500) << "the save never completed";
            std::string why;
            const long before = StoredSaves(data, why);
            ASSERT_GT(before, 0) << why;
            std::map<std::string, std::string> env = {{"TARVO_FAULT_KILL_AT", std::to_string(at)}};
            if (after) {
                env["TARVO_FAULT_KILL_AFTER"] = "1";
            }
            auto run = RunSaver(data, 1, env, true);
            const long stored = StoredSaves(data, why);
            ASSERT_GE(stored, 0) << "killed " << (after ? "after" : "before") << " call " << at << ": "
                                 << why;
            if (!run.killed) {
                ASSERT_EQ(run.exitCode, 0) << run.err;
                EXPECT_EQ(stored, before + 1);
                calls = at - 1;
                break;
            }
            EXPECT_TRUE(stored == before || stored == before + 1)
                << "killed " << (after ? "after" : "before") << " call " << at << ": save " << stored
                << " after save " << before;
        }
        // Reading the file back at start-up, creating, writing, syncing and closing the temporary file,
        // opening the folder, renaming, syncing and closing the folder.
        EXPECT_GE(calls, 8) << "the fault library did not see the save's calls";
        std::cout << "killed " << (after ? "after" : "before") << " each of " << calls << " file calls\n";
    }
}
