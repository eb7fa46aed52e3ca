// The preferences file loader: any file content either loads as a store of strings or is moved aside
// with an error line; a store that loaded flushes to a file that loads to the same store.
#include "platform/Console.h"
#include "platform/Preferences.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

std::filesystem::path folder;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Console::SetEcho(false);
    folder =
        std::filesystem::temp_directory_path() / ("tarvo-fuzz-preferences-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const auto file = folder / "preferences.json";
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<long>(size));
    Platform::Preferences::UseFile(file);
    if (!std::filesystem::exists(file)) {
        return 0; // moved aside: the store starts empty
    }
    // The flushed file holds what the original held, and flushing what it loads changes nothing.
    const auto original = nlohmann::json::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (!Platform::Preferences::Flush()) {
        std::abort();
    }
    const std::string first = ReadAll(file);
    if (nlohmann::json::parse(first) != original) {
        std::abort();
    }
    Platform::Preferences::UseFile(file);
    if (!std::filesystem::exists(file) || !Platform::Preferences::Flush() || ReadAll(file) != first) {
        std::abort();
    }
    return 0;
}
