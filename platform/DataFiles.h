#pragma once
// Files of the player's data folder. Nothing here follows a symbolic link at a file's name: a link planted
// where one of the game's files should be would otherwise make the game read it, append to it or replace
// whatever it points to. (Links in the folders above are the player's own choice and are followed.)

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The step of a file operation that failed, on which file, and the system's error number.
struct FileFailure {
    std::string step; // "creating", "writing", "syncing", "closing", "opening the folder", ...
    std::filesystem::path path;
    int error = 0;
};

class DataFiles {
public:
    enum class ReadResult {
        Read,       // bytes hold the whole file
        Missing,    // nothing has that name
        Link,       // a symbolic link has that name (not followed; see LinkTarget)
        NotRegular, // a folder, a device, a pipe, ...
        Failed,     // the system refused (error says why)
    };
    static ReadResult Read(const std::filesystem::path& file, std::string& bytes, int& error);

    // Replaces the file with data, atomically and durably: a stale temporary file "<file>.tmp" is removed,
    // a new one is created (exclusively, never through a link), written, synced and closed; the folder is
    // opened, the temporary file renamed over the file (which replaces a link there, not its target) and
    // the folder synced. Nothing on failure; otherwise the failed step, after which the temporary file is
    // gone and the previous file is untouched (unless only the folder's sync failed).
    [[nodiscard]] static std::optional<FileFailure> Replace(const std::filesystem::path& file,
                                                            std::string_view data);
    // Creates a file that does not exist yet (never through a link) holding data, synced.
    [[nodiscard]] static std::optional<FileFailure> CreateNew(const std::filesystem::path& file,
                                                              std::string_view data);
    // Opens the file for appending, creating it with the mode when missing; -1 with errno set, ELOOP for a
    // link and EINVAL for anything but a regular file.
    [[nodiscard]] static int OpenForAppend(const std::filesystem::path& file, int mode);

    // Where the link at path points, or empty when it is no link.
    [[nodiscard]] static std::string LinkTarget(const std::filesystem::path& path);
    // A name for keeping a file aside: "<file><tag><date-time>", with "-2", "-3", ... when that is taken.
    [[nodiscard]] static std::filesystem::path AsideName(const std::filesystem::path& file,
                                                         std::string_view tag);
};

} // namespace Platform
