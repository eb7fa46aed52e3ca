// The stored-record reader, through the session provider the game uses.
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Console.h"
#include "platform/Preferences.h"
#include "tools/proofs/ProofProgress.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

struct Chapter {
    std::vector<Proofs::ProofLevel> levels;
    std::vector<int> tileImpressions;
    std::vector<bool> flags;
    bool isPresented = false;
    float volume = 0;
    double seconds = 0;
    std::string name;
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "levels", levels);
        Platform::Field(v, "tileImpressions", tileImpressions);
        Platform::Field(v, "flags", flags);
        Platform::Field(v, "isPresented", isPresented);
        Platform::Field(v, "volume", volume);
        Platform::Field(v, "seconds", seconds);
        Platform::Field(v, "name", name);
    }
};

struct Record {
    std::vector<Chapter> chapters;
    Proofs::ProofProgress progress;
    Platform::Vector2 position{};
    Platform::Color color{};
    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "chapters", chapters);
        Platform::Field(v, "progress", progress);
        Platform::Field(v, "position", position);
        Platform::Field(v, "color", color);
    }
};

int errors = 0;

void CountErrors(Platform::LogLevel level, std::string_view) {
    errors += level == Platform::LogLevel::Error ? 1 : 0;
}

// The text read as the game reads a session record; true when it was read whole (no error line).
bool Load(Tarvo::ISessionProvider& provider, const std::string& text, std::shared_ptr<Record>& record) {
    Platform::Preferences::DeleteAll();
    Platform::Preferences::SetString("general_Record", text);
    errors = 0;
    record = provider.Load<Record>("general", "Record");
    return errors == 0;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Console::SetEcho(false);
    Platform::Console::AddSink(Platform::Console::Sink::Bind<&CountErrors>());
    // A store in memory only: nothing here flushes it.
    Platform::Preferences::UseFile(std::filesystem::temp_directory_path() / "tarvo-fuzz-no-such-folder" /
                                   "preferences.json");
    return 0;
}

// Any text under a session key loads leniently or is refused, never crashes. A text that is not read whole
// is kept, as it was, under a key of its own; one that is read whole is written out to a text that reads
// back whole to the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Tarvo::Implementation::SessionProviderAsPreferences provider;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<Record> record;
    if (!Load(provider, text, record)) {
        if (!Platform::Preferences::HasKey("general_Record_unreadable") ||
            Platform::Preferences::GetString("general_Record_unreadable") != text) {
            std::abort();
        }
        return 0;
    }
    provider.Save("general", "Record", *record);
    const std::string first = Platform::Preferences::GetString("general_Record");
    std::shared_ptr<Record> again;
    if (!Load(provider, first, again)) {
        std::abort();
    }
    provider.Save("general", "Record", *again);
    if (Platform::Preferences::GetString("general_Record") != first) {
        std::abort();
    }
    return 0;
}
