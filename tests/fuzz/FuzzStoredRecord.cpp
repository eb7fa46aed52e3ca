// The stored-record reader: any text under a session key must load leniently or be refused, never crash;
// a record that loaded writes out to a text that reads back to the same text.
#include "platform/Console.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "tools/proofs/ProofProgress.h"

#include <cstdint>
#include <cstdlib>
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Platform::Console::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Record record;
    std::string error;
    if (!Platform::ReadStoredJson(text, record, "Stored record 'fuzz'", error)) {
        return 0;
    }
    const std::string first = Platform::WriteJson(record);
    Record again;
    if (!Platform::ReadStoredJson(first, again, "Stored record 'fuzz'", error)) {
        std::abort();
    }
    if (Platform::WriteJson(again) != first) {
        std::abort();
    }
    return 0;
}
