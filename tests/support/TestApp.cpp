/*
 * Ties test resources to the lifetime of objects: a console sink that copies the lines it is given
 * for later searching, and a folder on disk. HeadlessOptions combines a data folder, usually such
 * a temporary one, with the repository's assets for starting an application.
 */
#include "support/TestApp.h"

#include <atomic>
#include <unistd.h>

namespace TestSupport {

ConsoleCapture::ConsoleCapture() {
    _sink = Platform::Console::AddSink(Platform::Console::Sink::Bind<&ConsoleCapture::OnLine>(this));
}

ConsoleCapture::~ConsoleCapture() {
    // The sink is bound to this object's address, so it must go before the object does.
    Platform::Console::RemoveSink(_sink);
}

void ConsoleCapture::OnLine(Platform::LogLevel level, std::string_view text) {
    _lines.push_back({level, std::string(text)});
}

bool ConsoleCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool ConsoleCapture::Contains(Platform::LogLevel level, std::string_view text) const {
    for (const auto& line : _lines) {
        if (line.level == level && line.text.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

// The stream is left at its end. The character stays an int until it is compared, so a 0xFF byte
// is not taken for EOF.
std::string ReadFromStart(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        text += static_cast<char>(c);
    }
    return text;
}

// Counts lines, not occurrences: a line holding the text twice adds one.
std::size_t ConsoleCapture::Count(std::string_view text) const {
    std::size_t count = 0;
    for (const auto& line : _lines) {
        if (line.text.find(text) != std::string::npos) {
            ++count;
        }
    }
    return count;
}

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test processes running at once, the counter the folders within one
    // process.
    _path = std::filesystem::path(TARVO_BINARY_DIR) / "test-tmp" /
            ("t" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
}

TempDir::~TempDir() {
    // With an error code the removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(_path, ignored);
}

Platform::Options HeadlessOptions(const std::filesystem::path& dataDir) {
    Platform::Options options;
    options.headless = true;
    options.dataDir = dataDir.string();
    options.assetsDir = AssetsDir().string();
    return options;
}

std::filesystem::path FixturesDir() {
    return TARVO_FIXTURES;
}
std::filesystem::path AssetsDir() {
    return TARVO_ASSETS;
}

} // namespace TestSupport
