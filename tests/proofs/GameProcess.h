#pragma once
// The game's executable in a process of its own, for proofs of what a process does: how it ends on a
// signal or when its display goes away, what it leaves in its data folder, the status it ends with.

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <sys/types.h>
#include <vector>

namespace Proofs {

class GameProcess {
public:
    // Starts build/tarvo-memory with the arguments and env added to the environment; its standard output
    // and error go to files beside the data folder (see Output, Errors).
    GameProcess(const std::filesystem::path& data, const std::vector<std::string>& arguments,
                const std::map<std::string, std::string>& env = {});
    // Kills a process that is still running.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    [[nodiscard]] bool Started() const noexcept { return _pid > 0; }
    [[nodiscard]] pid_t Pid() const noexcept { return _pid; }
    void Signal(int signal) const;
    // Polls until the test holds (true) or the process has ended or the time is up (false).
    bool WaitUntil(const std::function<bool()>& test, std::chrono::seconds limit);
    // Waits for the end: the wait status, or -1 when it did not end within the limit (it is then killed).
    int Finish(std::chrono::seconds limit);

    [[nodiscard]] std::string Output() const;
    [[nodiscard]] std::string Errors() const;

private:
    bool Reap(bool block);

    pid_t _pid = -1;
    int _status = -1;
    std::filesystem::path _out;
    std::filesystem::path _err;
};

// The data folder's stored game record, parsed; an empty object when there is none.
[[nodiscard]] std::string StoredRecord(const std::filesystem::path& data, const std::string& key);
// The sum of the stored stars and of the stored tile impressions over all chapters.
struct StoredProgress {
    long stars = 0;
    long impressions = 0;
};
[[nodiscard]] StoredProgress ReadStoredProgress(const std::filesystem::path& data);
// Whether the analytics file holds a progression start of the level ("Level_1_1").
[[nodiscard]] bool LevelStarted(const std::filesystem::path& data, const std::string& level);
// A sanitizer's report or a runtime error in the text.
[[nodiscard]] bool HasSanitizerReport(const std::string& errors);

} // namespace Proofs
