#pragma once
// Where the data folder's files outlive the process. On the desktop a file that was written and synced is
// on the disk already. In the browser the file system lives in the page's memory: the files stored for the
// page are put back into it before the game starts, and each commit copies the folder's changed files into
// the browser's persistent storage, which confirms them a little later.

#include <filesystem>

namespace Platform {

class FileStorage {
public:
    // The files of the folder changed and are complete (a save finished, an unusable file was moved
    // aside): keep them beyond the process.
    static void Commit(const std::filesystem::path& folder);
};

} // namespace Platform
