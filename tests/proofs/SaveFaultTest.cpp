// The save path against a failing disk: its order of calls as the kernel sees it, every file call failing
// once and for good, a full disk and a read-only data folder. A failed save is an error line naming the
// step, and the file on disk stays the previous one, byte for byte.
#include "proofs/ProofRun.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace Proofs;

namespace {

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// A small tmpfs on a folder, unmounted when it ends; Mounted() is false where mounting is not allowed.
class TmpfsMount {
public:
    TmpfsMount(std::filesystem::path folder, const std::string& size) : _folder(std::move(folder)) {
        std::filesystem::create_directories(_folder);
        _mounted = Shell("mount -t tmpfs -o size=" + size + " tmpfs '" + _folder.string() + "'");
    }
    ~TmpfsMount() {
        if (_mounted) {
            Shell("umount -l '" + _folder.string() + "'");
        }
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;
    [[nodiscard]] bool Mounted() const noexcept { return _mounted; }
    bool ReadOnly() { return Shell("mount -o remount,ro '" + _folder.string() + "'"); }

private:
    static bool Shell(const std::string& command) {
        return std::system((command + " 2>/dev/null").c_str()) == 0;
    }
    std::filesystem::path _folder;
    bool _mounted = false;
};

} // namespace

// strace shows the kernel's view of one save: the temporary file is written and synced, then renamed
// over the old file, then the folder (opened before the rename) is synced.
TEST(SaveOrder, TheSaveWritesSyncsRenamesThenSyncsTheFolder) {
    ASSERT_EQ(std::system("strace -V >/dev/null 2>&1"), 0) << "strace is missing: run scripts/install-deps";
    TestSupport::TempDir dir;
    const auto data = dir.Path() / "data";
    ASSERT_EQ(RunSaver(data, 1).exitCode, 0);
    const auto log = dir.Path() / "strace.log";
    // The leak checker cannot run under a tracer.
    auto run = RunSaver(data, 1, {{"ASAN_OPTIONS", "detect_leaks=0"}}, false,
                        {"strace", "-f", "-qq", "-y", "-o", log.string(), "-e",
                         "trace=open,openat,write,fsync,fdatasync,rename,renameat,renameat2,close"});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // The line numbers of the first calls of each step of the save.
    std::map<std::string, int> at;
    std::istringstream lines(ReadBytes(log));
    std::string line;
    const std::string tmp = "preferences.json.tmp";
    const std::string folder = data.filename().string() + ">";
    for (int n = 1; std::getline(lines, line); ++n) {
        auto mark = [&](const std::string& step, bool matches) {
            if (matches && !at.contains(step)) {
                at[step] = n;
            }
        };
        const bool ok = line.find(") = 0") != std::string::npos || line.find(") = ") != std::string::npos;
        mark("create", line.find("open") != std::string::npos && line.find(tmp + "\"") != std::string::npos &&
                           line.find("O_CREAT") != std::string::npos && ok);
        mark("write", line.find("write(") != std::string::npos && line.find(tmp + ">") != std::string::npos);
        mark("fsync", line.find("fsync(") != std::string::npos && line.find(tmp + ">") != std::string::npos &&
                          line.find(") = 0") != std::string::npos);
        mark("close", line.find("close(") != std::string::npos && line.find(tmp + ">") != std::string::npos);
        mark("folder", line.find("open") != std::string::npos &&
                           line.find("O_DIRECTORY") != std::string::npos &&
                           line.find("/" + data.filename().string() + "\"") != std::string::npos);
        mark("rename", line.find("rename") != std::string::npos &&
                           line.find(tmp + "\"") != std::string::npos &&
                           line.find(") = 0") != std::string::npos);
        mark("folder fsync", line.find("fsync(") != std::string::npos &&
                                 line.find(folder + ")") != std::string::npos &&
                                 line.find(") = 0") != std::string::npos);
    }
    const std::vector<std::string> order = {"create", "write",  "fsync",       "close",
                                            "folder", "rename", "folder fsync"};
    for (std::size_t i = 0; i < order.size(); ++i) {
        ASSERT_TRUE(at.contains(order[i])) << "no " << order[i] << " in the trace:\n" << ReadBytes(log);
        if (i > 0) {
            EXPECT_LT(at[order[i - 1]], at[order[i]]) << order[i - 1] << " before " << order[i];
        }
    }
}

// Each file call of the save fails, once (the next save succeeds) and persistently (every save fails).
TEST(SaveFaults, EachFailingFileCallFailsTheSaveAndKeepsThePreviousFile) {
    struct Case {
        std::string call;
        std::string error; // as the errno names it
        std::string step;  // the error line's words
    };
    const std::vector<Case> cases = {
        {"open", "EIO", "creating '"},
        {"open", "EROFS", "creating '"},
        {"write", "ENOSPC", "writing '"},
        {"write", "EIO", "writing '"},
        {"fsync", "EIO", "syncing '"},
        {"close", "EIO", "closing '"},
        {"diropen", "EACCES", "opening the folder '"},
        {"rename", "EIO", "renaming the new file to '"},
        {"dirfsync", "EIO", "syncing the folder '"},
    };
    const std::map<std::string, std::string> texts = {{"EIO", "Input/output error"},
                                                      {"EROFS", "Read-only file system"},
                                                      {"ENOSPC", "No space left on device"},
                                                      {"EACCES", "Permission denied"}};
    TestSupport::TempDir dir;
    const auto data = dir.Path() / "data";
    for (const auto& c : cases) {
        for (const std::string times : {"once", "always"}) {
            SCOPED_TRACE(c.call + " " + c.error + " " + times);
            std::filesystem::remove_all(data);
            ASSERT_EQ(RunSaver(data, 1).exitCode, 0);
            const std::string before = ReadBytes(data / "preferences.json");
            auto run = RunSaver(
                data, 2,
                {{"TARVO_FAULT_CALL", c.call}, {"TARVO_FAULT_TIMES", times}, {"TARVO_FAULT_ERRNO", c.error}},
                true);
            EXPECT_EQ(run.exitCode, 1) << "a failed save must show in the exit status";
            const std::string line = "Preferences not saved: " + c.step;
            // Persistent faults fail both saves and the one at quitting.
            if (times == "once") {
                EXPECT_EQ(Count(run.err, line), 1u) << run.err;
            } else {
                EXPECT_GE(Count(run.err, line), 2u) << run.err;
            }
            EXPECT_NE(run.err.find("failed: " + texts.at(c.error)), std::string::npos) << run.err;
            EXPECT_FALSE(std::filesystem::exists(data / "preferences.json.tmp"))
                << "the temporary file is removed";
            std::string why;
            const long stored = StoredSaves(data, why);
            if (times == "once") {
                EXPECT_EQ(run.lastSaved, 3) << "the save after the failed one succeeds";
                EXPECT_EQ(stored, 3) << why;
            } else if (c.call == "dirfsync") {
                // The rename has replaced the file before the folder's sync failed: the new record is whole,
                // the save is still reported as failed since it may not survive a power loss.
                EXPECT_EQ(run.lastSaved, 0);
                EXPECT_EQ(stored, 3) << why;
            } else {
                EXPECT_EQ(run.lastSaved, 0);
                EXPECT_EQ(ReadBytes(data / "preferences.json"), before)
                    << "the previous file is byte-identical";
            }
        }
    }
}

// A real full disk and a real read-only folder (a small tmpfs; skipped where mounting is not allowed).
TEST(SaveFaults, FullDiskAndReadOnlyFolderFailTheSaveAndKeepThePreviousFile) {
    TestSupport::TempDir dir;
    const auto data = dir.Path() / "data";
    TmpfsMount disk(data, "256k");
    if (!disk.Mounted()) {
        GTEST_SKIP() << "mounting a tmpfs is not allowed here; the fault library's cases stand in";
    }
    ASSERT_EQ(RunSaver(data, 1).exitCode, 0);
    const std::string before = ReadBytes(data / "preferences.json");
    {
        // Fill the disk but for a few bytes.
        std::ofstream filler(data / "filler", std::ios::binary);
        const std::string block(1024, 'x');
        while (filler.write(block.data(), static_cast<long>(block.size())) && filler.flush()) {
        }
    }
    auto full = RunSaver(data, 1);
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("Preferences not saved: writing '"), std::string::npos) << full.err;
    EXPECT_NE(full.err.find("No space left on device"), std::string::npos) << full.err;
    EXPECT_EQ(ReadBytes(data / "preferences.json"), before);
    EXPECT_FALSE(std::filesystem::exists(data / "preferences.json.tmp"));

    std::filesystem::remove(data / "filler");
    ASSERT_TRUE(disk.ReadOnly());
    auto readOnly = RunSaver(data, 1);
    EXPECT_EQ(readOnly.exitCode, 1);
    EXPECT_NE(readOnly.err.find("Preferences not saved: creating '"), std::string::npos) << readOnly.err;
    EXPECT_NE(readOnly.err.find("Read-only file system"), std::string::npos) << readOnly.err;
    EXPECT_EQ(ReadBytes(data / "preferences.json"), before);
}
