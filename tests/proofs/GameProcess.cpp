/*
 * Runs the game as a child process and reads back what it leaves behind. The constructor forks and
 * executes it with its output sent to files, and Reap collects its wait status once and keeps it
 * for the destructor, WaitUntil and Finish. The free functions read the data folder from the disk
 * without going through the game, so they can be used while it runs or after it has ended.
 */
#include "proofs/GameProcess.h"

#include "proofs/ProofRun.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace Proofs {

// For a data folder "x/data" the output goes to "x/data.out" and "x/data.err", outside the folder
// the game itself writes to. A failed exec still counts as started, and shows as exit status 127.
GameProcess::GameProcess(const std::filesystem::path& data, const std::vector<std::string>& arguments,
                         const std::map<std::string, std::string>& env)
    : _out(data.parent_path() / (data.filename().string() + ".out")),
      _err(data.parent_path() / (data.filename().string() + ".err")) {
    std::vector<std::string> args = {(std::filesystem::path(TARVO_BINARY_DIR) / "tarvo-memory").string(),
                                     "--data-dir", data.string()};
    args.insert(args.end(), arguments.begin(), arguments.end());
    _pid = ::fork();
    if (_pid == 0) {
        const int out = ::open(_out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(_err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // The pointers refer to the strings in args, which must stay unchanged until the exec;
        // execv needs the null at the end.
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
}

GameProcess::~GameProcess() {
    // A process already reaped gets no signal, since its pid may by then belong to another one.
    if (_pid > 0 && !Reap(false)) {
        ::kill(_pid, SIGKILL);
        Reap(true);
    }
}

void GameProcess::Signal(int signal) const {
    ::kill(_pid, signal);
}

bool GameProcess::Reap(bool block) {
    // The system hands out a child's status once, so it is kept; -1 means not collected yet.
    if (_status != -1) {
        return true;
    }
    int status = 0;
    if (::waitpid(_pid, &status, block ? 0 : WNOHANG) == _pid) {
        _status = status;
        return true;
    }
    return false;
}

bool GameProcess::WaitUntil(const std::function<bool()>& test, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (test()) {
            return true;
        }
        // The process may have met the condition between the last test and its end, so the test
        // gets one more try.
        if (Reap(false)) {
            return test();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

int GameProcess::Finish(std::chrono::seconds limit) {
    // The test here is the reaping itself.
    if (!WaitUntil([this] { return Reap(false); }, limit)) {
        ::kill(_pid, SIGKILL);
        Reap(true);
        return -1;
    }
    return _status;
}

std::string GameProcess::Output() const {
    return ReadBytes(_out);
}

std::string GameProcess::Errors() const {
    return ReadBytes(_err);
}

std::string StoredRecord(const std::filesystem::path& data, const std::string& key) {
    // Exceptions are off: malformed text, or a missing file read as empty, gives a value that is
    // no object, and so an empty result.
    const auto json = nlohmann::json::parse(ReadBytes(data / "preferences.json"), nullptr, false);
    if (!json.is_object() || !json.contains(key) || !json[key].is_string()) {
        return {};
    }
    return json[key].get<std::string>();
}

StoredProgress ReadStoredProgress(const std::filesystem::path& data) {
    StoredProgress progress;
    // The record is JSON text held in a string of the preferences file, so it is parsed a second
    // time.
    const auto record = nlohmann::json::parse(StoredRecord(data, "general_GameSession"), nullptr, false);
    if (!record.is_object() || !record["chapters"].is_array()) {
        return progress;
    }
    for (const auto& chapter : record["chapters"]) {
        for (const auto& level : chapter.value("levels", nlohmann::json::array())) {
            progress.stars += level.value("stars", 0);
        }
        for (const auto& count : chapter.value("tileImpressions", nlohmann::json::array())) {
            progress.impressions += count.get<long>();
        }
    }
    return progress;
}

bool LevelStarted(const std::filesystem::path& data, const std::string& level) {
    // The closing quote keeps Level_1_1 from matching Level_1_10. The two fields must stand next
    // to each other in this order.
    return ReadBytes(data / "analytics.jsonl").find(R"("status":"Start","progression01":")" + level + "\"") !=
           std::string::npos;
}

bool HasSanitizerReport(const std::string& errors) {
    return errors.find("Sanitizer") != std::string::npos ||
           errors.find("runtime error:") != std::string::npos;
}

} // namespace Proofs
