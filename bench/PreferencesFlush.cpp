// Times the durable save of the preferences store (temporary file written and synced, renamed over the
// old one, folder synced) in a real folder, with the records a player has after 25 levels (into the third
// chapter): the game session of five chapters of ten levels, the audio and ads records and the language,
// 2 KiB in all. Every save changes one level's attempts, as a suspend after a level does. Prints the median
// and the 99th percentile over the saves, and the time of building the text alone.
//
//     build/release/bench/PreferencesFlush [FOLDER] [SAVES]
//
// FOLDER defaults to preferences-flush beside this program (the build tree's disk); /dev/shm/NAME gives a
// tmpfs. SAVES defaults to 2000.

#include "platform/Console.h"
#include "platform/Preferences.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <sys/statfs.h>
#include <vector>

namespace {

constexpr int Chapters = 5;
constexpr int LevelsPerChapter = 10;
constexpr int TilesPerChapter = 15;
constexpr int LevelsPlayed = 25;

// The general_GameSession text of a player who has won the first 25 levels with three stars; the attempts
// of one level count the saves so that each save writes a new file.
std::string GameSession(long save) {
    nlohmann::json chapters = nlohmann::json::array();
    for (int c = 0; c < Chapters; ++c) {
        nlohmann::json levels = nlohmann::json::array();
        for (int l = 0; l < LevelsPerChapter; ++l) {
            const bool won = c * LevelsPerChapter + l < LevelsPlayed;
            const bool current = c * LevelsPerChapter + l == LevelsPlayed;
            levels.push_back({{"stars", won ? 3 : 0}, {"attempts", current ? save : 0}});
        }
        nlohmann::json impressions = nlohmann::json::array();
        for (int t = 0; t < TilesPerChapter; ++t) {
            impressions.push_back(c * LevelsPerChapter < LevelsPlayed ? 5 + (t + c) % 2 : 0);
        }
        chapters.push_back({{"levels", levels},
                            {"tileImpressions", impressions},
                            {"isPresented", c > 0 && c * LevelsPerChapter < LevelsPlayed}});
    }
    return nlohmann::json{{"chapters", chapters}}.dump();
}

std::string FileSystemName(const std::filesystem::path& folder) {
    struct statfs info {};
    if (::statfs(folder.c_str(), &info) != 0) {
        return "unknown";
    }
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:
        return "ext4";
    case 0x01021994UL:
        return "tmpfs";
    case 0x58465342UL:
        return "xfs";
    case 0x9123683EUL:
        return "btrfs";
    case 0x794C7630UL:
        return "overlayfs";
    default: {
        char hex[32];
        std::snprintf(hex, sizeof hex, "0x%lx", static_cast<unsigned long>(info.f_type));
        return hex;
    }
    }
}

double Percentile(const std::vector<double>& sorted, double p) {
    const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(index, sorted.size() - 1)];
}

} // namespace

int main(int argc, char** argv) {
    const std::filesystem::path folder =
        argc > 1 ? std::filesystem::path(argv[1])
                 : std::filesystem::canonical("/proc/self/exe").parent_path() / "preferences-flush";
    const long saves = argc > 2 ? std::atol(argv[2]) : 2000;
    if (saves <= 0) {
        std::fprintf(stderr, "PreferencesFlush: SAVES must be a positive number, got '%s'\n", argv[2]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::fprintf(stderr, "PreferencesFlush: cannot make the folder '%s': %s\n", folder.c_str(),
                     ec.message().c_str());
        return 1;
    }
    const std::filesystem::path file = folder / "preferences.json";
    std::filesystem::remove(file, ec);

    Platform::Preferences::UseFile(file);
    Platform::Preferences::SetString("application_localization_language", "English");
    Platform::Preferences::SetString("general_AdsSession", R"({"purchasedDisableUnits":false})");
    Platform::Preferences::SetString("general_AudioOption",
                                     R"({"channelMuted":[false,false,false,false,false]})");

    // The texts are made before timing: a suspend writes them into the store before it flushes.
    std::vector<std::string> sessions;
    sessions.reserve(static_cast<std::size_t>(saves) + 10);
    for (long i = 0; i < saves + 10; ++i) {
        sessions.push_back(GameSession(i));
    }
    for (int i = 0; i < 10; ++i) { // warm up: the folder's entries and the file's blocks exist
        Platform::Preferences::SetString("general_GameSession", sessions[static_cast<std::size_t>(i)]);
        if (!Platform::Preferences::Flush()) {
            return 1;
        }
    }

    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(saves));
    const auto started = std::chrono::steady_clock::now();
    for (long i = 0; i < saves; ++i) {
        Platform::Preferences::SetString("general_GameSession", sessions[static_cast<std::size_t>(i + 10)]);
        const auto start = std::chrono::steady_clock::now();
        if (!Platform::Preferences::Flush()) {
            std::fprintf(stderr, "PreferencesFlush: save %ld failed (see the line above)\n", i + 1);
            return 1;
        }
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The text alone, built as the store builds it, to tell the CPU's share from the disk's.
    std::map<std::string, std::string> values = {
        {"application_localization_language", "English"},
        {"general_AdsSession", R"({"purchasedDisableUnits":false})"},
        {"general_AudioOption", R"({"channelMuted":[false,false,false,false,false]})"},
        {"general_GameSession", sessions.back()}};
    std::size_t bytes = 0;
    const int textRuns = 2000;
    const auto textStart = std::chrono::steady_clock::now();
    for (int i = 0; i < textRuns; ++i) {
        nlohmann::json json = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            json[key] = value;
        }
        bytes = (json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n").size();
    }
    const double textMicroseconds =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - textStart).count() /
        textRuns;

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (double t : times) {
        sum += t;
    }
    std::string command;
    for (int i = 0; i < argc; ++i) {
        if (i > 0) {
            command += ' ';
        }
        command += argv[i];
    }
    std::printf("command: %s\n", command.c_str());
    std::printf("file: %s (%s), %zu bytes, %ld saves in %.2f s\n", file.c_str(),
                FileSystemName(folder).c_str(), std::filesystem::file_size(file, ec), saves, total);
    std::printf("flush: median %.1f us, p90 %.1f us, p99 %.1f us, min %.1f us, max %.1f us, mean %.1f us\n",
                Percentile(sorted, 0.5), Percentile(sorted, 0.9), Percentile(sorted, 0.99), sorted.front(),
                sorted.back(), sum / static_cast<double>(saves));
    std::printf("text alone (%zu bytes): %.1f us per save\n", bytes, textMicroseconds);
    return 0;
}
