#include "platform/Preferences.h"

#include "platform/Console.h"
#include "platform/DataFiles.h"
#include "platform/Device.h"
#include "platform/FileStorage.h"
#include "platform/Json.h"
#include "platform/Statics.h"

#include <nlohmann/json.hpp>

#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace Platform {

namespace {

struct State {
    bool loaded = false;
    std::filesystem::path file;
    std::map<std::string, std::string> values;
    // False while a file that was not read whole could not be kept aside: saving would destroy it.
    bool writable = true;
    bool lastFlushFailed = false;
};

State& Raw() {
    static ProcessWide<State> state;
    return state.Get();
}

constexpr std::size_t NotFound = std::string_view::npos;

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Just past the closing quote of the string that opens at i; NotFound when the text ends first.
std::size_t StringEnd(std::string_view text, std::size_t i) {
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\') {
            ++i;
        } else if (text[i] == '"') {
            return i + 1;
        }
    }
    return NotFound;
}

// The end of the value that starts at i: just past a string, or else the comma or bracket that ends the
// member at this level. NotFound when the text ends first.
std::size_t ValueEnd(std::string_view text, std::size_t i) {
    if (text[i] == '"') {
        return StringEnd(text, i);
    }
    int depth = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            i = StringEnd(text, i);
            if (i == NotFound) {
                return NotFound;
            }
            --i;
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if ((c == ']' || c == '}' || c == ',') && depth == 0) {
            return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return NotFound;
}

// One "key": value of the file's object, each as its own text.
struct Member {
    std::size_t at; // 1-based byte of the key
    std::string_view key;
    std::string_view value;
};

// Splits the text into the members of one JSON object without reading them, so that a member that cannot
// be read costs only itself. 0 when the text has that shape; otherwise the 1-based byte where it breaks
// (a torn or a foreign file).
std::size_t SplitMembers(std::string_view text, std::vector<Member>& members) {
    std::size_t i = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    auto skip = [&] {
        while (i < text.size() && IsSpace(text[i])) {
            ++i;
        }
    };
    auto at = [&](char c) { return i < text.size() && text[i] == c; };
    skip();
    if (!at('{')) {
        return i + 1;
    }
    ++i;
    skip();
    if (at('}')) {
        ++i;
    } else {
        for (;;) {
            if (!at('"')) {
                return i + 1;
            }
            const std::size_t keyStart = i;
            i = StringEnd(text, i);
            if (i == NotFound) {
                return text.size() + 1;
            }
            const std::string_view key = text.substr(keyStart, i - keyStart);
            skip();
            if (!at(':')) {
                return i + 1;
            }
            ++i;
            skip();
            const std::size_t valueStart = i;
            if (i >= text.size() || (i = ValueEnd(text, i)) == NotFound) {
                return text.size() + 1;
            }
            std::size_t valueEnd = i;
            while (valueEnd > valueStart && IsSpace(text[valueEnd - 1])) {
                --valueEnd;
            }
            if (valueEnd == valueStart) {
                return i + 1;
            }
            members.push_back({keyStart + 1, key, text.substr(valueStart, valueEnd - valueStart)});
            skip();
            if (at(',')) {
                ++i;
                skip();
            } else if (at('}')) {
                ++i;
                break;
            } else {
                return i + 1;
            }
        }
    }
    skip();
    return i == text.size() ? 0 : i + 1;
}

// Why a text that is not one object of members is unusable, in the parser's words where it has them.
std::string WhyNotAnObject(const std::string& text, std::size_t brokenAt) {
    try {
        if (!nlohmann::json::parse(text).is_object()) {
            return "it is not a JSON object";
        }
    } catch (const nlohmann::json::parse_error& e) {
        return "it is not valid JSON (byte " + std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::exception&) {
        // A number out of range ("1e999999") is not a parse error, but the file is as unusable.
        return "it is not valid JSON (a number out of range)";
    }
    return "it is not valid JSON (byte " + std::to_string(brokenAt) + ")";
}

// Reads the members into values; each one that cannot be read, and each key given again, is a problem.
void ReadMembers(const std::vector<Member>& members, std::map<std::string, std::string>& values,
                 std::vector<std::string>& problems) {
    std::map<std::string, std::size_t> firstAt;
    for (const Member& member : members) {
        std::string error;
        const auto key = ParseJson(member.key, error);
        if (!key) {
            problems.push_back("the key at byte " + std::to_string(member.at) + " is not readable (" + error +
                               "); that entry is left out");
            continue;
        }
        const std::string name = key->get<std::string>();
        // The parser skips a byte order mark at the start of its text, which the value's place in the
        // file does not allow.
        const bool marked = member.value.starts_with("\xEF\xBB\xBF");
        if (marked) {
            error = "a byte order mark in the middle of the file";
        }
        const auto value = marked ? std::nullopt : ParseJson(member.value, error);
        if (!value || !value->is_string()) {
            problems.push_back("the value of '" + name + "' " +
                               (value ? "is not a string (" + std::string(JsonKindName(*value)) + ")"
                                      : "is not readable (" + error + ")") +
                               "; that entry is left out");
            continue;
        }
        if (auto [first, added] = firstAt.emplace(name, member.at); !added) {
            problems.push_back("the key '" + name + "' is given again at byte " + std::to_string(member.at) +
                               " (first at byte " + std::to_string(first->second) +
                               "); the last value is used");
        }
        values[name] = value->get<std::string>();
    }
}

// Reads the file into values; false with the reason when it is there but unusable as a whole.
bool ReadStore(const std::string& bytes, std::map<std::string, std::string>& values,
               std::vector<std::string>& problems, std::string& why) {
    if (bytes.empty()) {
        why = "it is empty";
        return false;
    }
    if (const auto at = JsonDepthExceededAt(bytes); at != 0) {
        why = "it is nested deeper than " + std::to_string(MaxJsonDepth) + " levels (byte " +
              std::to_string(at) + ")";
        return false;
    }
    std::vector<Member> members;
    if (const std::size_t brokenAt = SplitMembers(bytes, members); brokenAt != 0) {
        why = WhyNotAnObject(bytes, brokenAt);
        return false;
    }
    ReadMembers(members, values, problems);
    return true;
}

void MoveAside(State& s, const std::string& why) {
    s.values.clear();
    const auto aside = DataFiles::AsideName(s.file, ".corrupt-");
    std::error_code ec;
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

// The next save will not hold what the file held: it is kept as it was under a name of its own first.
void KeepCopy(State& s, const std::string& bytes, const std::vector<std::string>& problems) {
    const auto copy = DataFiles::AsideName(s.file, ".corrupt-");
    const auto failure = DataFiles::CreateNew(copy, bytes);
    if (failure) {
        s.writable = false;
    } else {
        FileStorage::Commit(s.file.parent_path());
    }
    for (const std::string& problem : problems) {
        Console::Error("Preferences file '" + s.file.string() + "': " + problem +
                       (failure ? "; the file could not be copied aside (" + failure->step + " '" +
                                      failure->path.string() + "' failed: " + std::strerror(failure->error) +
                                      "), so it will not be saved over"
                                : "; the file as it was is kept as '" + copy.string() + "'"));
    }
}

void Load(State& s) {
    s.loaded = true;
    if (s.file.empty()) {
        s.file = Device::DataFolder() / "preferences.json";
    }
    std::string bytes;
    int error = 0;
    std::string why;
    switch (DataFiles::Read(s.file, bytes, error)) {
    case DataFiles::ReadResult::Missing:
        return;
    case DataFiles::ReadResult::Link:
        why = "it is a symbolic link to '" + DataFiles::LinkTarget(s.file) + "', which is not followed";
        break;
    case DataFiles::ReadResult::NotRegular:
        why = "it is not a regular file";
        break;
    case DataFiles::ReadResult::Failed:
        why = std::string("it cannot be read: ") + std::strerror(error);
        break;
    case DataFiles::ReadResult::Read: {
        std::vector<std::string> problems;
        if (ReadStore(bytes, s.values, problems, why)) {
            if (!problems.empty()) {
                KeepCopy(s, bytes, problems);
            }
            return;
        }
        break;
    }
    }
    MoveAside(s, why);
}

State& S() {
    auto& s = Raw();
    if (!s.loaded) {
        Load(s);
    }
    return s;
}

bool Write(State& s) {
    if (!s.writable) {
        Console::Error("Preferences not saved: the file '" + s.file.string() +
                       "' that could not be read whole is still in its place");
        return false;
    }
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
        json[key] = value;
    }
    const std::string text = json.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (auto failure = DataFiles::Replace(s.file, text)) {
        Console::Error("Preferences not saved: " + failure->step + " '" + failure->path.string() +
                       "' failed: " + std::strerror(failure->error));
        return false;
    }
    return true;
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
    State& s = S();
    const bool ok = Write(s);
    s.lastFlushFailed = !ok;
    if (ok) {
        FileStorage::Commit(s.file.has_parent_path() ? s.file.parent_path() : std::filesystem::path("."));
    }
    return ok;
}

bool Preferences::LastFlushFailed() {
    return S().lastFlushFailed;
}

} // namespace Platform
