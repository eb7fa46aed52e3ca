/*
 * Exercises a store of string values that lives in memory and is saved to one JSON file on
 * request. The state is shared by the whole process, so the tests call UseFile again after a flush
 * to drop what is in memory and see what really reached the disk. They go from the plain round
 * trip through files that cannot be used in whole or in part to a save that fails and a process
 * killed while saving. Throughout, the player's earlier data must survive somewhere, and log lines
 * are compared because they tell where it was kept.
 */
#include "platform/Preferences.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Platform;

namespace {

// Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an empty
// string, so callers check existence separately where it matters.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Replaces earlier content. The temporary stream closes at the end of the statement, so the text
// is in the file before the store loads it.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Member order matters: the directory must exist before the application is given its path, and it
// is removed last, after the console capture and the application are gone.
class PreferencesTest : public testing::Test {
protected:
    std::filesystem::path File() const { return dir.Path() / "preferences.json"; }
    TestSupport::TempDir dir;
    Application app{TestSupport::HeadlessOptions(dir.Path())};
    TestSupport::ConsoleCapture console;
};

} // namespace

TEST_F(PreferencesTest, MissingFileIsEmptyAndOnlyFlushWrites) {
    // Asking with a default hands the default back without storing it, as the HasKey check right
    // after shows.
    EXPECT_EQ(Preferences::GetString("general_GameSession", "{}"), "{}");
    EXPECT_FALSE(Preferences::HasKey("general_GameSession"));
    Preferences::SetString("general_GameSession", R"({"chapters":[]})");
    Preferences::SetString("application_localization_language", "German");
    EXPECT_EQ(Preferences::FilePath(), File());
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing is written before a flush";

    ASSERT_TRUE(Preferences::Flush());
    // The save goes through a temporary file beside the real one, and none may be left behind
    // after a success.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "preferences.json.tmp"));
    // Loads from disk again. Without this the reads below would be answered from memory and prove
    // nothing about the file.
    Preferences::UseFile(File());
    EXPECT_EQ(Preferences::GetString("general_GameSession"), R"({"chapters":[]})");
    EXPECT_EQ(Preferences::GetString("application_localization_language"), "German");

    Preferences::DeleteKey("application_localization_language");
    EXPECT_FALSE(Preferences::HasKey("application_localization_language"));
    // A deletion, like a change, reaches the file with the next flush; the reload checks that the
    // key does not come back.
    ASSERT_TRUE(Preferences::Flush());
    Preferences::UseFile(File());
    EXPECT_FALSE(Preferences::HasKey("application_localization_language"));
    EXPECT_TRUE(Preferences::HasKey("general_GameSession"));
    // A missing file is a normal first start, so neither it nor the saves may log anything.
    EXPECT_TRUE(console.Lines().empty());
}

TEST_F(PreferencesTest, UnusableFileIsMovedAsideAndTheGameGoesOnEmpty) {
    struct Case {
        const char* content; // null: a folder stands where the file should be
        const char* reason;
    };
    // Byte positions count from 1. The first text is 32 bytes long and breaks off inside a string,
    // so the error is at byte 33, its end. In the third, a comma is missing and byte 13 closes the
    // unexpected "b".
    const Case cases[] = {
        {"{\"general_GameSession\": \"{\\\"chap", "it is not valid JSON (byte 33)"},
        {"[\"a\", \"b\"]", "it is not a JSON object"},
        {"{\"a\": \"x\" \"b\": \"y\"}", "it is not valid JSON (byte 13)"},
        {"", "it is empty"},
        {nullptr, "it is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        console.Clear();
        // Each case leaves a moved file behind, and the next one expects to find exactly one, so
        // the folder is emptied first.
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            std::filesystem::remove_all(entry.path());
        }
        if (c.content != nullptr) {
            WriteText(File(), c.content);
        } else {
            // Makes preferences.json itself a folder. The inner one lets the test see later that
            // it was moved with its content.
            std::filesystem::create_directories(File() / "inner");
        }
        Preferences::UseFile(File());
        EXPECT_FALSE(Preferences::HasKey("general_GameSession"));

        std::vector<std::filesystem::path> aside;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            // The name ends in a part the test does not know in advance, so the file is found by
            // its prefix.
            if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) {
                aside.push_back(entry.path());
            }
        }
        // Exactly one, which also makes the index 0 used below valid.
        ASSERT_EQ(aside.size(), 1u);
        if (c.content != nullptr) {
            EXPECT_EQ(ReadText(aside[0]), c.content) << "the player's file is kept as it was";
        } else {
            EXPECT_TRUE(std::filesystem::exists(aside[0] / "inner"));
        }
        ASSERT_EQ(console.Lines().size(), 1u);
        EXPECT_EQ(console.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(console.Lines()[0].text, "Preferences file '" + File().string() + "' is unusable (" +
                                               c.reason + "); moved it to '" + aside[0].string() +
                                               "' and started with empty preferences")
            << console.Lines()[0].text;

        // The old file has left its place, so a new one can be written there, even where a folder
        // stood before.
        Preferences::SetString("general_GameSession", "{}");
        EXPECT_TRUE(Preferences::Flush());
        EXPECT_TRUE(std::filesystem::exists(aside[0])) << "saving again leaves the moved file alone";
    }
}

// One entry that cannot be read, or a key given twice, costs nothing else: the other entries load, and the
// file as it was is copied aside before any save could replace it.
TEST_F(PreferencesTest, AnEntryThatCannotBeReadCostsOnlyItselfAndTheFileIsKeptAsItWas) {
    struct Case {
        std::string content;
        // Compared as the start of the message, since the case with the unreadable key leaves its
        // end open.
        std::string problem;
    };
    const Case cases[] = {
        {R"({"a": "kept", "general_AudioOption": 3})",
         "the value of 'general_AudioOption' is not a string (an integer); that entry is left out"},
        {R"({"general_GameSession": {"chapters": []}, "a": "kept"})",
         "the value of 'general_GameSession' is not a string (an object); that entry is left out"},
        {R"({"a": "kept", "b": -1e999999})",
         "the value of 'b' is not readable (number overflow parsing '-1e999999'); that entry is left out"},
        {R"({"a": "kept", "\ud800": "x"})", "the key at byte 15 is not readable ("},
        {R"({"a": "first", "a": "kept"})",
         "the key 'a' is given again at byte 16 (first at byte 2); the last value is used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        console.Clear();
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            std::filesystem::remove_all(entry.path());
        }
        WriteText(File(), c.content);
        Preferences::UseFile(File());
        // Every case holds "kept" under 'a', placed before or after the bad entry. In the
        // duplicate case it is the second value, so the last one must win.
        EXPECT_EQ(Preferences::GetString("a"), "kept");

        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
            if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) {
                copies.push_back(entry.path());
            }
        }
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadText(copies[0]), c.content);
        // Unlike a wholly unusable file, which is moved away, this one is copied and stays in
        // place.
        EXPECT_EQ(ReadText(File()), c.content) << "the file stays until the next save";
        ASSERT_EQ(console.Lines().size(), 1u);
        EXPECT_EQ(console.Lines()[0].level, LogLevel::Error);
        const std::string& line = console.Lines()[0].text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(line.rfind("Preferences file '" + File().string() + "': " + c.problem, 0), 0u) << line;
        EXPECT_TRUE(line.ends_with("; the file as it was is kept as '" + copies[0].string() + "'")) << line;

        // Writes what was loaded, without the bad entry, so the reload below finds nothing more to
        // report and makes no second copy.
        ASSERT_TRUE(Preferences::Flush());
        console.Clear();
        Preferences::UseFile(File());
        EXPECT_EQ(Preferences::GetString("a"), "kept");
        EXPECT_TRUE(console.Lines().empty()) << "the saved file reads whole";
        EXPECT_EQ(ReadText(copies[0]), c.content);
    }
}

TEST_F(PreferencesTest, FailedFlushIsReportedAndLeavesThePreviousFile) {
    Preferences::SetString("general_GameSession", "old");
    ASSERT_TRUE(Preferences::Flush());
    // Kept to compare byte for byte after the failed save.
    const std::string before = ReadText(File());
    // A folder in the way of the temporary file makes the first step fail.
    std::filesystem::create_directories(dir.Path() / "preferences.json.tmp" / "x");
    Preferences::SetString("general_GameSession", "new");
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_TRUE(console.Contains(LogLevel::Error, "Preferences not saved: creating '" +
                                                      (dir.Path() / "preferences.json.tmp").string() +
                                                      "' failed: "));
    EXPECT_EQ(ReadText(File()), before);
    // Memory and disk differ now: the file holds "old" while the store answers "new", so a later
    // flush can still save it.
    EXPECT_EQ(Preferences::GetString("general_GameSession"), "new") << "the change stays in memory";
}

// A writer process is killed at random moments while it flushes in a loop; every time, the file must hold
// one complete version: a counter and the payload written with it, never going back.
TEST(PreferencesDurability, KilledWhileFlushingTheFileIsAlwaysTheOldOrTheNewContent) {
    TestSupport::TempDir dir;
    const auto file = dir.Path() / "preferences.json";
    // Length and letter both follow from the counter, so a payload from another version is
    // noticed. For 27 it is 20027 times 'b'.
    auto payloadFor = [](long n) { return std::string(20000 + n % 997, static_cast<char>('a' + n % 26)); };
    Preferences::UseFile(file);
    Preferences::SetString("counter", "0");
    Preferences::SetString("payload", payloadFor(0));
    // Kill within about three flushes' time, so that most kills land inside a flush.
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Preferences::Flush());
    }
    // The mean of ten flushes, but at least 200 microseconds. A mean of 500 makes the random delay
    // below run from 0 to 1499; the lower bound also keeps that modulus above zero.
    const long flushMicroseconds = std::max<long>(
        200, std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)
                     .count() /
                 10);

    // A fixed seed gives the same random numbers on each run, though the delays still depend on
    // the measured flush time.
    std::mt19937 random(20261224);
    long last = 0;
    int rounds = 300;
    for (int round = 0; round < rounds; ++round) {
        // Lets the child tell the parent that a flush is done, so the delay starts from a known
        // point.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child must not return into the test runner. It loops until it is killed, and an
        // exception leads to the immediate exit below.
        if (pid == 0) {
            ::close(ready[0]);
            try {
                // The forked memory still holds the parent's counter of 0, so the child loads what
                // the previous writer left on disk.
                Preferences::UseFile(file);
                // Should the key be gone, counting restarts far below zero and the parent's check
                // that the counter grows fails.
                long n = std::stol(Preferences::GetString("counter", "-1000000"));
                for (bool first = true;; first = false) {
                    ++n;
                    // Both values change in memory before the one flush, so no complete file can
                    // hold a counter without its payload.
                    Preferences::SetString("counter", std::to_string(n));
                    Preferences::SetString("payload", payloadFor(n));
                    Preferences::Flush();
                    if (first) {
                        // The parent kills only once a flush of this round is complete.
                        (void)!::write(ready[1], "x", 1);
                        ::close(ready[1]);
                    }
                }
            } catch (...) {
            }
            ::_exit(3);
        }
        ::close(ready[1]);
        char byte = 0;
        // The parent has closed its own write end, so if the child ends early the read returns 0
        // instead of waiting forever.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer never flushed in round " << round;
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(random() % (3 * flushMicroseconds)));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child that left through its exit code instead of the kill signal counts as a failure.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself in round " << round;

        // Read only after the child has been waited for, so nothing is writing to the file any
        // more.
        const std::string text = ReadText(file);
        // With exceptions turned off, broken text yields a discarded value, which is not an object
        // and fails the next check with the round's number.
        nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
        ASSERT_TRUE(json.is_object()) << "round " << round << ": " << text.substr(0, 80);
        ASSERT_EQ(json.size(), 2u) << "round " << round;
        long counter = std::stol(json["counter"].get<std::string>());
        ASSERT_EQ(json["payload"].get<std::string>(), payloadFor(counter)) << "round " << round;
        // The child starts at the stored counter and finishes at least one flush before the kill,
        // so the value must grow by one or more each round.
        ASSERT_GT(counter, last) << "round " << round << " lost a completed flush";
        last = counter;
    }
}
