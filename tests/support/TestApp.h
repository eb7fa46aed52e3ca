#pragma once
// A headless application for tests: fixed frame time, a fresh data folder, the repository's assets, and the
// console's lines collected for assertions. Layers add their own helpers in files of their own next to this.

#include "platform/Application.h"
#include "platform/Console.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace TestSupport {

struct LogLine {
    Platform::LogLevel level;
    std::string text;
};

// Collects console lines while it exists.
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture&) = delete;
    ConsoleCapture& operator=(const ConsoleCapture&) = delete;

    [[nodiscard]] const std::vector<LogLine>& Lines() const noexcept { return _lines; }
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] bool Contains(Platform::LogLevel level, std::string_view text) const;
    [[nodiscard]] std::size_t Count(std::string_view text) const;
    void Clear() { _lines.clear(); }

private:
    void OnLine(Platform::LogLevel level, std::string_view text);
    std::vector<LogLine> _lines;
    int _sink = 0;
};

// A folder under the build tree, emptied when made and removed when the test ends.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const noexcept { return _path; }

private:
    std::filesystem::path _path;
};

// Options of a headless test run: fixed 1/60 s frames, the repository's assets, the given data folder.
Platform::Options HeadlessOptions(const std::filesystem::path& dataDir);

// All that a file the test wrote into holds, read from its start.
[[nodiscard]] std::string ReadFromStart(std::FILE* file);

[[nodiscard]] std::filesystem::path FixturesDir();
[[nodiscard]] std::filesystem::path AssetsDir();

} // namespace TestSupport
