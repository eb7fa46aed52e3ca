// Inputs the fuzz targets (tests/fuzz) found, each kept as a case of the reader it broke.
#include "platform/Assets.h"
#include "platform/Json.h"
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "platform/PlatformTypes.h"
#include "platform/Preferences.h"
#include "support/TestApp.h"
#include "tools/proofs/ProofProgress.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Platform;

// A number too large for a double was thrown past the parser's callers as another kind of exception than
// a parse error: a stored record, a preferences file or an asset holding one ended the game.
TEST(FuzzFindings, NumbersOutOfRangeAreRefusedLikeAnyMalformedText) {
    std::string error;
    EXPECT_FALSE(ParseJson("22222222e22222222", error).has_value());
    EXPECT_EQ(error, "number overflow parsing '22222222e22222222'");
    Proofs::ProofProgress progress;
    EXPECT_FALSE(ReadStoredJson(R"({"saves":1e999999})", progress, "Stored record 'x'", error));
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;

    TestSupport::TempDir dir;
    auto options = TestSupport::HeadlessOptions(dir.Path() / "data");
    options.assetsDir = (dir.Path() / "assets").string();
    std::filesystem::create_directories(dir.Path() / "assets");
    std::filesystem::create_directories(dir.Path() / "data");
    std::ofstream(dir.Path() / "assets" / "Huge.json")
        << R"({"type": "Template", "root": {"name": 1e999999}})";
    std::ofstream(dir.Path() / "data" / "preferences.json") << R"({"a": "kept", "b": -1e999999})";
    Application app(options);
    RegisterTypes();
    TestSupport::ConsoleCapture console;
    EXPECT_EQ(Assets::Load<Asset>("Huge"), nullptr);
    EXPECT_TRUE(
        console.Contains(LogLevel::Error, "'Huge': Huge.json is not valid JSON: number overflow parsing"));
    // Since then one entry that cannot be read costs only itself.
    EXPECT_EQ(Preferences::GetString("a"), "kept");
    EXPECT_TRUE(
        console.Contains(LogLevel::Error, "the value of 'b' is not readable (number overflow parsing"));
}

namespace {

struct Tuning {
    float volume = 0.5f;
    Vector2 offset{1, 2};
    void VisitFields(FieldVisitor& v) {
        Field(v, "volume", volume);
        Field(v, "offset", offset);
    }
};

} // namespace

// A number beyond a float's range read into a float field as infinity, which was written back as null: a
// stored record changed each time it was read and saved. It is now a value of the wrong kind, as in any
// other field, and the field keeps its value.
TEST(FuzzFindings, FloatFieldsRefuseNumbersBeyondAFloatsRange) {
    TestSupport::ConsoleCapture console;
    Tuning tuning;
    std::string error;
    ASSERT_TRUE(
        ReadStoredJson(R"({"volume":1.1e95,"offset":[3,-4e40]})", tuning, "Stored record 'Tuning'", error));
    EXPECT_EQ(tuning.volume, 0.5f);
    EXPECT_EQ(tuning.offset, Vector2(1, 2));
    EXPECT_TRUE(console.Contains(LogLevel::Error, "'volume' expects a number within a float's range"));
    EXPECT_EQ(WriteJson(tuning), R"({"volume":0.5,"offset":[1.0,2.0]})");
    ASSERT_TRUE(
        ReadStoredJson(R"({"volume":3.4e38,"offset":[-3.4e38,0]})", tuning, "Stored record 'Tuning'", error));
    EXPECT_EQ(tuning.volume, 3.4e38f) << "the largest floats still read";
}

// Each entry of a preferences file is read on its own, and the JSON parser skips a byte order mark at the
// start of a text: a value that began with one was read as sound, although the file as a whole is not
// valid JSON there, and the file was saved over without a copy of what it held.
TEST(FuzzFindings, APreferencesValueAfterAByteOrderMarkIsAnEntryThatCannotBeRead) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    const std::string text = "{\"a\": \"kept\", \"b\":\xEF\xBB\xBF\"lost\"}";
    std::ofstream(dir.Path() / "preferences.json", std::ios::binary) << text;
    TestSupport::ConsoleCapture console;
    Preferences::UseFile(dir.Path() / "preferences.json");
    EXPECT_EQ(Preferences::GetString("a"), "kept");
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_TRUE(console.Contains(LogLevel::Error,
                                 "the value of 'b' is not readable (a byte order mark in the "
                                 "middle of the file); that entry is left out; the file as it "
                                 "was is kept as '"));
}
