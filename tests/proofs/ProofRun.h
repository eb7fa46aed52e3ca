#pragma once
// Runs the proof saver (tools/proofs) in a child process, optionally under the fault library or a tracer,
// and reads back what it left in its data folder.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace Proofs {

struct SaverRun {
    bool killed = false; // ended by SIGKILL
    int exitCode = -1;   // when it exited by itself
    std::string out;     // "saved N" lines
    std::string err;     // error lines
    long lastSaved = 0;  // the highest N it reported, 0 when none
};

[[nodiscard]] std::filesystem::path SaverPath();
[[nodiscard]] std::filesystem::path FaultShimPath();

// Runs prefix (a tracer and its arguments, may be empty) + the saver for saves suspends, with env added to
// the environment; when faults is set the fault library is preloaded, watching the data folder.
SaverRun RunSaver(const std::filesystem::path& data, long saves,
                  const std::map<std::string, std::string>& env = {}, bool faults = false,
                  const std::vector<std::string>& prefix = {});

// The highest "saved N" line in the text.
[[nodiscard]] long LastSaved(const std::string& out);

// The save count of the progress record stored in the data folder: 0 when there is no file yet, -1 (why
// says what is wrong) when the file or the record is not intact.
[[nodiscard]] long StoredSaves(const std::filesystem::path& data, std::string& why);

[[nodiscard]] std::string ReadBytes(const std::filesystem::path& file);

} // namespace Proofs
