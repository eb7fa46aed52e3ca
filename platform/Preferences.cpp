#include "platform/Preferences.h"

#include "platform/Console.h"
#include "platform/Device.h"
#include "platform/FileStorage.h"
#include "platform/Json.h"
#include "platform/Statics.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace Platform {

namespace {

struct State {
    bool loaded = false;
    std::filesystem::path file;
    std::map<std::string, std::string> values;
    // False while an unreadable file could not be moved out of the way: saving would destroy it.
    bool writable = true;
};

State& Raw() {
    static std::unique_ptr<State> s;
    if (!s) {
        s = std::make_unique<State>();
        Statics::OnReset([] { s.reset(); });
    }
    return *s;
}

std::string Errno() {
    return std::strerror(errno);
}

std::filesystem::path AsideName(const std::filesystem::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    auto base = file.string() + ".corrupt-" + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

// Reads the file; false with the reason when it is there but unusable.
bool ReadStore(const std::filesystem::path& file, std::map<std::string, std::string>& values,
               std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        why = "it is not a regular file";
        return false;
    }
    if (std::filesystem::file_size(file, ec) == 0 && !ec) {
        why = "it is empty";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream buffer;
    if (!in || !(buffer << in.rdbuf()) || in.bad()) {
        why = "it cannot be read";
        return false;
    }
    if (const auto at = JsonDepthExceededAt(buffer.str()); at != 0) {
        why = "it is nested deeper than " + std::to_string(MaxJsonDepth) + " levels (byte " +
              std::to_string(at) + ")";
        return false;
    }
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::parse_error& e) {
        why = "it is not valid JSON (byte " + std::to_string(e.byte) + ")";
        return false;
    } catch (const nlohmann::json::exception&) {
        // A number out of range ("1e999999") is not a parse error, but the file is as unusable.
        why = "it is not valid JSON (a number out of range)";
        return false;
    }
    if (!json.is_object()) {
        why = "it is not a JSON object";
        return false;
    }
    for (const auto& [key, value] : json.items()) {
        if (!value.is_string()) {
            why = "the value of '" + key + "' is not a string";
            return false;
        }
        values[key] = value.get<std::string>();
    }
    return true;
}

void Load(State& s) {
    s.loaded = true;
    if (s.file.empty()) {
        s.file = Device::DataFolder() / "preferences.json";
    }
    std::error_code ec;
    if (!std::filesystem::exists(s.file, ec)) {
        return;
    }
    std::string why;
    if (ReadStore(s.file, s.values, why)) {
        return;
    }
    s.values.clear();
    auto aside = AsideName(s.file);
    std::filesystem::rename(s.file, aside, ec);
    if (ec) {
        s.writable = false;
        Console::Error("Preferences file '" + s.file.string() + "' is unusable (" + why +
                       ") and could not be moved to '" + aside.string() + "' (" + ec.message() +
                       "); starting with empty preferences that will not be saved over it");
        return;
    }
    Console::Error("Preferences file '" + s.file.string() + "' is unusable (" + why + "); moved it to '" +
                   aside.string() + "' and started with empty preferences");
    FileStorage::Commit(s.file.parent_path());
}

State& S() {
    auto& s = Raw();
    if (!s.loaded) {
        Load(s);
    }
    return s;
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool Fail(const std::string& step, const std::filesystem::path& path) {
    Console::Error("Preferences not saved: " + step + " '" + path.string() + "' failed: " + Errno());
    return false;
}

} // namespace

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    auto& values = S().values;
    auto it = values.find(key);
    return it != values.end() ? it->second : defaultValue;
}

void Preferences::SetString(const std::string& key, std::string value) {
    S().values[key] = std::move(value);
}

bool Preferences::HasKey(const std::string& key) {
    return S().values.contains(key);
}

void Preferences::DeleteKey(const std::string& key) {
    S().values.erase(key);
}

void Preferences::DeleteAll() {
    S().values.clear();
}

std::filesystem::path Preferences::FilePath() {
    return S().file;
}

void Preferences::UseFile(std::filesystem::path file) {
    auto& s = Raw();
    s = State{};
    s.file = std::move(file);
    Load(s);
}

bool Preferences::Flush() {
    auto& s = S();
    if (!s.writable) {
        Console::Error("Preferences not saved: the unusable file '" + s.file.string() +
                       "' is still in its place");
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        json[key] = value;
    }
    const std::string text = json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";

    const auto folder = s.file.has_parent_path() ? s.file.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto temporary = std::filesystem::path(s.file.string() + ".tmp");

    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Fail("creating", temporary);
    }
    bool ok = WriteAll(fd, text);
    if (!ok) {
        Fail("writing", temporary);
    } else if (::fsync(fd) != 0) {
        ok = Fail("syncing", temporary);
    }
    if (::close(fd) != 0 && ok) {
        ok = Fail("closing", temporary);
    }
    // The folder is opened before the rename, so that a folder that cannot be opened fails the save while
    // the previous file is still in place; the rename is durable only once the folder is synced.
    int dir = -1;
    if (ok) {
        dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0) {
            ok = Fail("opening the folder", folder);
        }
    }
    if (ok && ::rename(temporary.c_str(), s.file.c_str()) != 0) {
        ok = Fail("renaming the new file to", s.file);
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        if (dir >= 0) {
            ::close(dir);
        }
        return false;
    }
    ok = ::fsync(dir) == 0;
    if (!ok) {
        Fail("syncing the folder", folder);
    }
    ::close(dir);
    if (ok) {
        FileStorage::Commit(folder);
    }
    return ok;
}

} // namespace Platform
