#pragma once
// The player's key-value store: string keys and string values in one file of the data folder
// (preferences.json). Changes stay in memory until Flush, which replaces the file atomically and durably:
// the new content goes to a temporary file in the same folder, is synced to disk and renamed over the old
// file, and the folder is synced, so that a crash leaves either the old or the new file.
//
// A missing file is an empty store. A file that cannot be read, is not a JSON object (torn, foreign) or is a
// symbolic link (never followed) is moved aside under a new name (an error line names both files) and the
// game goes on with an empty store. An entry that cannot be read (a value that is not a string, a key or a
// value the JSON parser refuses) costs only itself, and a key given twice keeps its last value: the others
// are read, an error line names each such entry, and a copy of the file as it was is kept beside it first.
// The player's file is never overwritten before it is kept.

#include <filesystem>
#include <string>

namespace Platform {

class Preferences {
public:
    [[nodiscard]] static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, std::string value);
    [[nodiscard]] static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store to its file. False, with an error line naming the failed step, when it could not be
    // written; the previous file is then left as it was.
    static bool Flush();
    // Whether the latest Flush failed (false before the first).
    [[nodiscard]] static bool LastFlushFailed();

    // The file of the store: preferences.json in the data folder, unless UseFile chose another.
    [[nodiscard]] static std::filesystem::path FilePath();
    // Tools read and write a given file; the store is read again from it.
    static void UseFile(std::filesystem::path file);
};

} // namespace Platform
