// The preferences file loader: any file content loads as a store of strings, whole or with the entries
// that cannot be read left out and the file copied aside first, or is moved aside; nothing the file held
// is lost.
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
#include <vector>

namespace {

std::filesystem::path folder;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Console::SetEcho(false);
    folder =
        std::filesystem::temp_directory_path() / ("tarvo-fuzz-preferences-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return 0;
}

// The copies kept beside the file.
std::vector<std::filesystem::path> Copies() {
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("preferences.json.corrupt-")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder);
    const auto file = folder / "preferences.json";
    const std::string original(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary).write(original.data(), static_cast<long>(size));
    Platform::Preferences::UseFile(file);
    const auto copies = Copies();
    if (!std::filesystem::exists(file)) {
        // Moved aside, as it was: the store starts empty.
        if (copies.size() != 1 || ReadAll(copies[0]) != original) {
            std::abort();
        }
        return 0;
    }
    if (copies.size() > 1 || (copies.size() == 1 && ReadAll(copies[0]) != original)) {
        std::abort();
    }
    // Read whole, the flushed file holds what the original held; read in part, the original is kept as it
    // was. Either way, what is flushed loads whole, and flushing what it loads changes nothing.
    if (!Platform::Preferences::Flush()) {
        std::abort();
    }
    const std::string first = ReadAll(file);
    if (copies.empty() && nlohmann::json::parse(first) != nlohmann::json::parse(original)) {
        std::abort();
    }
    Platform::Preferences::UseFile(file);
    if (!std::filesystem::exists(file) || Copies().size() != copies.size() ||
        !Platform::Preferences::Flush() || ReadAll(file) != first) {
        std::abort();
    }
    return 0;
}
