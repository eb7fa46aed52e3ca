// A hundred thousand levels of nesting reach every reader of outside text: each refuses it with an error
// naming the depth, instead of walking it recursively off the end of the stack.
#include "framework/core/Csv/CsvReader.h"
#include "framework/core/Loop.h"
#include "framework/core/Session.h"
#include "framework/core/SessionProviderAsPreferences.h"
#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/JsonReader.h"
#include "platform/PlatformTypes.h"
#include "platform/Preferences.h"
#include "support/TestApp.h"
#include "tools/proofs/ProofProgress.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Platform;

namespace {

// Far above the parser's limit of 512, so each reader meets the limit long before the text ends.
constexpr int Levels = 100000;

// Writes all the openers, then all the closers, with nothing in between: Nested("[", "]", 3) gives
// "[[[]]]". With {"a": as the opener the innermost object has no value, which is malformed, but
// the depth limit is reached first. An empty closer gives a text that is never closed.
std::string Nested(const std::string& open, const std::string& close, int levels = Levels) {
    std::string text;
    text.reserve((open.size() + close.size()) * static_cast<std::size_t>(levels));
    for (int i = 0; i < levels; ++i) {
        text += open;
    }
    for (int i = 0; i < levels; ++i) {
        text += close;
    }
    return text;
}

// A template whose objects are nested a hundred thousand deep.
std::string DeepTemplate() {
    // Each repetition opens an object and its children array, so it adds two levels of JSON
    // nesting, on top of the one for the outer object.
    return R"({"type": "Template", "root": )" + Nested(R"({"name": "n", "children": [)", "]}") + "}";
}

void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

} // namespace

TEST(DeepNesting, TheParserRefusesDeepDocumentsAndKeepsTheLimitItself) {
    // Arrays, objects, both in turn, and arrays that are never closed. The message is searched for
    // and not compared whole, because the byte it names differs with the length of the opener.
    for (const auto& text : {Nested("[", "]"), Nested(R"({"a":)", "}"), DeepTemplate(), Nested("[", "")}) {
        std::string error;
        EXPECT_FALSE(ParseJson(text, error).has_value());
        EXPECT_NE(error.find("nested deeper than 512 levels"), std::string::npos) << error;
    }
    std::string error;
    // The limit is inclusive: 512 levels parse and 513 do not. The error names the bracket that
    // goes too deep, counted from 1, hence byte 513.
    EXPECT_TRUE(ParseJson(Nested("[", "]", MaxJsonDepth), error).has_value()) << error;
    EXPECT_FALSE(ParseJson(Nested("[", "]", MaxJsonDepth + 1), error).has_value());
    EXPECT_EQ(error, "byte 513: nested deeper than 512 levels");
    // Brackets inside strings are text, escaped quotes included.
    const std::string quoted = "[\"" + std::string(2000, '[') + "\\\"" + std::string(2000, '{') + "\"]";
    // Both runs of 2000 brackets exceed the limit, so the parse would fail if the scan counted
    // brackets in strings, or took the escaped quote for the end of the string.
    EXPECT_TRUE(ParseJson(quoted, error).has_value()) << error;
}

TEST(DeepNesting, StoredRecordsRefuseItAndTheProviderKeepsTheText) {
    Proofs::ProofProgress progress;
    std::string error;
    EXPECT_FALSE(ReadStoredJson(Nested(R"({"levels":[)", "]}"), progress, "Stored record 'x'", error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;

    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    TestSupport::ConsoleCapture console;
    const std::string deep = Nested("[", "]");
    // The text must be in the preferences, and both hooks added, before Boot, so that the session
    // finds the unreadable record when it is first loaded.
    Preferences::SetString("general_ProofProgress", deep);
    app.AddStartupHook(StartupStage::SubsystemRegistration, "SessionProviderAsPreferences.Registration",
                       &Tarvo::Implementation::SessionProviderAsPreferences::Registration);
    app.AddStartupHook(StartupStage::AfterSceneLoad, "Loop.Initialize", &Tarvo::Loop::Initialize);
    app.Boot("Main");
    // The session falls back to a fresh record, and the original text is kept under the same key
    // with "_unreadable" added.
    EXPECT_EQ(Tarvo::Session<Proofs::ProofProgress>::Get().saves, 0);
    EXPECT_TRUE(
        console.Contains(LogLevel::Error, "The stored record 'general_ProofProgress' is not readable"));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "nested deeper than 512 levels"));
    EXPECT_EQ(Preferences::GetString("general_ProofProgress_unreadable"), deep)
        << "the player's text is kept";
}

TEST(DeepNesting, ThePreferencesFileIsMovedAside) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    TestSupport::ConsoleCapture console;
    const auto file = dir.Path() / "preferences.json";
    Write(file, R"({"a":)" + Nested("[", "]") + "}");
    Preferences::UseFile(file);
    EXPECT_FALSE(Preferences::HasKey("a"));
    // The opening {"a": takes 5 bytes and one level, so the 512th bracket after it is the first
    // one too deep: 5 + 512 = 517.
    EXPECT_TRUE(console.Contains(LogLevel::Error,
                                 "is unusable (it is nested deeper than 512 levels (byte 517)); "
                                 "moved it to '"));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(DeepNesting, JsonAssetsAndTemplatesLoadAsNullWithAnErrorLine) {
    TestSupport::TempDir dir;
    auto options = TestSupport::HeadlessOptions(dir.Path() / "data");
    options.assetsDir = (dir.Path() / "assets").string();
    Write(dir.Path() / "assets" / "Deep.json", DeepTemplate());
    Write(dir.Path() / "assets" / "DeepData.json",
          R"({"type": "Nothing", "fields": )" + Nested("[", "]") + "}");
    Application app(options);
    RegisterTypes();
    TestSupport::ConsoleCapture console;
    EXPECT_EQ(Assets::Load<Asset>("Deep"), nullptr);
    EXPECT_EQ(Assets::Load<Asset>("DeepData"), nullptr);
    // One line for each of the two files.
    EXPECT_EQ(console.Count("is not valid JSON: byte "), 2u);
    // The text before the first repetition is 29 bytes long and each opener 27. The outer object
    // is level 1, so the array of the 256th repetition is level 513, and its bracket is at byte 29
    // + 256 * 27 = 6941. Changing the spacing in DeepTemplate changes this number.
    EXPECT_TRUE(console.Contains(LogLevel::Error,
                                 "'Deep': Deep.json is not valid JSON: byte 6941: nested deeper "
                                 "than 512 levels"));
}

TEST(DeepNesting, CsvReadsDeeplyQuotedTextWithoutRecursion) {
    // CSV has no nesting, but a text of nothing but quotes and line breaks is its worst case.
    const Tarvo::Csv::CsvReader quotes(std::string(Levels, '"'));
    EXPECT_LE(quotes.RowCount(), 1u);
    // The opening quote is never closed, so each line break belongs to the field and no row is
    // ever completed.
    std::string lines = "\"";
    for (int i = 0; i < Levels; ++i) {
        lines += "a\n";
    }
    const Tarvo::Csv::CsvReader open(lines);
    EXPECT_TRUE(open.EndedInsideQuotes());
    EXPECT_EQ(open.RowCount(), 0u);
}
