/*
 * Runs the saver program in a child process and then judges what it left on the disk. RunSaver
 * returns how the process ended and the highest save it reported through its output, while
 * StoredSaves reads the preferences file afterwards and tells which save it holds. A caller can
 * compare the two numbers.
 */
#include "proofs/ProofRun.h"

#include "platform/JsonReader.h"
#include "tools/proofs/ProofProgress.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace Proofs {

// A long run may use a copy of the saver, so that rebuilding meanwhile does not pull it from under the loop.
std::filesystem::path SaverPath() {
    const char* copy = std::getenv("TARVO_PROOF_SAVER_PATH");
    return copy ? copy : TARVO_PROOF_SAVER;
}
std::filesystem::path FaultShimPath() {
    return TARVO_FAULT_SHIM;
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Reads pairs of a word and a number and keeps the largest number after "saved", or 0 when there
// is none. Reading stops at the first pair that does not fit, so output cut off as in "saved 1
// saved 2 sa" gives 2.
long LastSaved(const std::string& out) {
    long last = 0;
    std::istringstream lines(out);
    std::string word;
    long n = 0;
    while (lines >> word >> n) {
        if (word == "saved" && n > last) {
            last = n;
        }
    }
    return last;
}

SaverRun RunSaver(const std::filesystem::path& data, long saves,
                  const std::map<std::string, std::string>& env, bool faults,
                  const std::vector<std::string>& prefix) {
    const auto outFile = data.parent_path() / (data.filename().string() + ".out");
    const auto errFile = data.parent_path() / (data.filename().string() + ".err");
    // The prefix is a command that runs the saver, so it comes first. It may be a bare name, which
    // is why execvp is used below: it searches the PATH.
    std::vector<std::string> args = prefix;
    args.push_back(SaverPath().string());
    args.push_back(data.string());
    args.push_back(std::to_string(saves));
    pid_t pid = ::fork();
    if (pid == 0) {
        int out = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, 1);
        ::dup2(err, 2);
        for (const auto& [name, value] : env) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        // Set after the caller's env, so these values win over the same names there.
        if (faults) {
            ::setenv("LD_PRELOAD", FaultShimPath().c_str(), 1);
            ::setenv("TARVO_FAULT_PATH", data.c_str(), 1);
            // The sanitizer runtime must otherwise come first among the preloaded libraries.
            const char* asan = std::getenv("ASAN_OPTIONS");
            ::setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + ":verify_asan_link_order=0").c_str(),
                     1);
        }
        std::vector<char*> argv;
        for (auto& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    SaverRun run;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only SIGKILL counts as killed. An end by another signal leaves killed false and exitCode -1.
    // With a prefix, the status is that of the command it names.
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadBytes(outFile);
    run.err = ReadBytes(errFile);
    run.lastSaved = LastSaved(run.out);
    return run;
}

// Returns 0 when there is no file yet, the number of the stored save when the record is sound, and
// -1 with the reason in why when the file exists but cannot be used.
long StoredSaves(const std::filesystem::path& data, std::string& why) {
    const auto file = data / "preferences.json";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        return 0;
    }
    const std::string text = ReadBytes(file);
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object()) {
        why = "the file is not a JSON object (" + std::to_string(text.size()) +
              " bytes: " + text.substr(0, 60) + ")";
        return -1;
    }
    // A file without the record is a failure and not 0 saves, which is kept for a missing file.
    if (!json.contains("general_ProofProgress") || !json["general_ProofProgress"].is_string()) {
        why = "the file holds no progress record";
        return -1;
    }
    ProofProgress progress;
    std::string error;
    if (!Platform::ReadStoredJson(json["general_ProofProgress"].get<std::string>(), progress, "proof",
                                  error)) {
        why = "the record is not readable: " + error;
        return -1;
    }
    // A record can parse well and still combine parts of different saves, so its contents are
    // checked too.
    if (!progress.Consistent()) {
        why = "the record of save " + std::to_string(progress.saves) + " is mixed or torn";
        return -1;
    }
    return static_cast<long>(progress.saves);
}

} // namespace Proofs
