/*
 * Writes and reads plain records as JSON through their VisitFields methods, which list the members
 * once for both directions. Text goes in by two routes: ReadStoredJson, which stays silent about
 * members it does not know and reports failure by its result, and ReadAuthored below, which logs
 * problems under an asset name and returns the number of errors. The expected texts pin the member
 * order, the number forms and the wording of the messages, so a change to any of them shows up
 * here.
 */
#include "platform/JsonReader.h"
#include "platform/JsonWriter.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>

using namespace Platform;

namespace {

// The values index kSizeNames and are what gets written, so the order matters: Large is 1 in the
// text and names[1] when read by name.
enum class Size { Small, Large };

struct LevelRecord {
    int stars = 0;
    int attempts = 0;
    // The order of these calls is the order of the members in the written text, which the
    // compact-form test compares character by character.
    void VisitFields(FieldVisitor& v) {
        Field(v, "stars", stars);
        Field(v, "attempts", attempts);
    }
};

struct ChapterRecord {
    std::vector<LevelRecord> levels;
    // Starts as 15 zeros rather than empty, so a text without this member leaves 15 entries
    // behind.
    std::vector<int> tileImpressions = std::vector<int>(15, 0);
    bool isPresented = false;
    void VisitFields(FieldVisitor& v) {
        Field(v, "levels", levels);
        Field(v, "tileImpressions", tileImpressions);
        Field(v, "isPresented", isPresented);
    }
};

struct GameRecord {
    std::vector<ChapterRecord> chapters;
    void VisitFields(FieldVisitor& v) { Field(v, "chapters", chapters); }
};

struct Inner {
    int value = 5;
    void VisitFields(FieldVisitor& v) { Field(v, "value", value); }
};

// One member for each kind of value the tests cover. The scalars start away from zero or empty, so
// a failed read that reset a field instead of leaving it alone would change the written text.
struct Everything {
    bool flag = true;
    std::int32_t count = 3;
    std::int64_t big = 1;
    float ratio = 0.5f;
    double precise = 0.25;
    std::string text = "initial";
    Vector2 v2{1, 2};
    Vector3 v3{1, 2, 3};
    Vector4 v4{1, 2, 3, 4};
    Color tint = Color::White();
    Rect area{0, 0, 1, 1};
    Size size = Size::Small;
    Inner inner;
    // Empty until the text gives an object; it is written as null while empty.
    std::optional<Inner> maybe;
    // std::vector<bool> hands out proxies instead of bool references, so its elements cannot be
    // visited the way those of other vectors are.
    std::vector<bool> switches{true, false};
    // A list of lists, which gives error messages a path with two indices, such as grid[1][1].
    std::vector<std::vector<int>> grid;
    void VisitFields(FieldVisitor& v) {
        Field(v, "flag", flag);
        Field(v, "count", count);
        Field(v, "big", big);
        Field(v, "ratio", ratio);
        Field(v, "precise", precise);
        Field(v, "text", text);
        Field(v, "v2", v2);
        Field(v, "v3", v3);
        Field(v, "v4", v4);
        Field(v, "tint", tint);
        Field(v, "area", area);
        Field(v, "size", size);
        Field(v, "inner", inner);
        Field(v, "maybe", maybe);
        Field(v, "switches", switches);
        Field(v, "grid", grid);
    }
};

// Indexed by the numeric value of Size, so it must keep the order of the enumerators.
constexpr std::string_view kSizeNames[] = {"Small", "Large"};

// Text that does not parse fails the test with the parser's message, but the caller still gets a
// default Json and carries on.
Json Parse(std::string_view text) {
    std::string error;
    auto json = ParseJson(text, error);
    EXPECT_TRUE(json.has_value()) << error;
    return json.value_or(Json());
}

// Returns the number of errors. Unknown fields are logged as warnings and do not count, so a text
// with a misspelt member can still return 0.
int ReadAuthored(std::string_view text, Everything& value) {
    // A new context for each call starts the count at zero, so results do not add up over several
    // reads.
    JsonReadContext context;
    context.source = "Asset 'Config'";
    ReadJson(Parse(text), value, context);
    return context.errors;
}

} // namespace

// A specialisation of a Platform template has to be declared in a namespace that encloses
// Platform, so it stands outside the unnamed namespace. Size and kSizeNames are still visible
// here.
template <> struct Platform::EnumNames<Size> {
    static constexpr std::span<const std::string_view> names{kSizeNames};
};

TEST(JsonFields, StoredRecordIsCompactInDeclarationOrder) {
    GameRecord game;
    game.chapters.resize(1);
    game.chapters[0].levels = {{3, 0}, {0, 0}};
    game.chapters[0].tileImpressions[0] = 2;
    game.chapters[0].tileImpressions[1] = 1;
    game.chapters[0].isPresented = true;
    EXPECT_EQ(WriteJson(game),
              R"({"chapters":[{"levels":[{"stars":3,"attempts":0},{"stars":0,"attempts":0}],)"
              R"("tileImpressions":[2,1,0,0,0,0,0,0,0,0,0,0,0,0,0],"isPresented":true}]})");
}

TEST(JsonFields, StoredRecordKeepsInitialValuesAndIgnoresUnknownMembersSilently) {
    TestSupport::ConsoleCapture console;
    GameRecord game;
    std::string error;
    // Unknown members sit at three depths: "future" in a level, "newer" in a chapter and "extra"
    // at the root. "attempts", "tileImpressions" and "isPresented" are left out to show that they
    // keep their initial values.
    ASSERT_TRUE(ReadStoredJson(R"({"chapters":[{"levels":[{"stars":2,"future":1}],"newer":[1]}],"extra":{}})",
                               game, "general_GameRecord", error));
    ASSERT_EQ(game.chapters.size(), 1u);
    ASSERT_EQ(game.chapters[0].levels.size(), 1u);
    EXPECT_EQ(game.chapters[0].levels[0].stars, 2);
    EXPECT_EQ(game.chapters[0].levels[0].attempts, 0);
    EXPECT_EQ(game.chapters[0].tileImpressions.size(), 15u) << "a missing field keeps its initial value";
    EXPECT_FALSE(game.chapters[0].isPresented);
    EXPECT_TRUE(console.Lines().empty());

    // Two different failures follow: text that breaks off, reported with its line, and valid JSON
    // whose root is not an object, reported by kind.
    EXPECT_FALSE(ReadStoredJson("{\"chapters\":[", game, "general_GameRecord", error));
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    EXPECT_FALSE(ReadStoredJson("[1]", game, "general_GameRecord", error));
    EXPECT_EQ(error, "expected a JSON object, found an array");
    EXPECT_EQ(game.chapters.size(), 1u) << "a failed read leaves the record as it was";
}

TEST(JsonFields, EveryFieldKindRoundTrips) {
    // Every member gets a value other than its initial one, so a field lost in writing or reading
    // would differ in the second text.
    Everything original;
    original.flag = false;
    original.count = -7;
    // 2 to the power 40 does not fit in 32 bits, so a narrowing anywhere on the way would change
    // it.
    original.big = 1LL << 40;
    original.ratio = 0.1f;
    original.precise = 1.0 / 3.0;
    original.text = "Zwölf \"Äpfel\"";
    original.v2 = {0.5f, -1};
    original.v3 = {1, 2.25f, 3};
    original.v4 = {4, 3, 2, 1};
    original.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    original.area = {1, 2, 30, 40};
    original.size = Size::Large;
    original.inner.value = 42;
    original.maybe = Inner{6};
    original.switches = {false, false, true};
    original.grid = {{1, 2}, {}, {3}};

    const std::string text = WriteJson(original);
    // 0.1f widened to double before printing would come out as 0.10000000149011612.
    EXPECT_NE(text.find("\"ratio\":0.1,"), std::string::npos)
        << "floats are written as their shortest form: " << text;
    EXPECT_NE(text.find("\"size\":1,"), std::string::npos) << "enumerations are stored as numbers";
    Everything copy;
    EXPECT_EQ(ReadAuthored(text, copy), 0);
    // Comparing the texts covers the members that have no check of their own below.
    EXPECT_EQ(WriteJson(copy), text);
    EXPECT_EQ(copy.ratio, 0.1f);
    EXPECT_EQ(copy.grid, original.grid);
    EXPECT_EQ(copy.switches, original.switches);
    ASSERT_TRUE(copy.maybe.has_value());
    EXPECT_EQ(copy.maybe->value, 6);
}

TEST(JsonFields, AnOptionalRecordIsAbsentUnlessGivenAndNullWhenWritten) {
    struct Case {
        const char* json;
        std::optional<int> value; // of the record read, when present
    };
    const Case cases[] = {
        {R"({})", std::nullopt},
        {R"({"maybe": null})", std::nullopt},
        {R"({"maybe": {}})", 5}, // present, with its initial values
        {R"({"maybe": {"value": 8}})", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Everything value;
        ASSERT_EQ(ReadAuthored(c.json, value), 0);
        ASSERT_EQ(value.maybe.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(value.maybe->value, *c.value);
        } else {
            EXPECT_NE(WriteJson(value).find("\"maybe\":null"), std::string::npos);
        }
    }
    // The cases above start from an empty optional; here one is already present, so null has to
    // clear it.
    Everything present;
    present.maybe = Inner{};
    ASSERT_EQ(ReadAuthored(R"({"maybe": null})", present), 0);
    EXPECT_FALSE(present.maybe.has_value()) << "null makes a present record absent";
    TestSupport::ConsoleCapture console;
    EXPECT_EQ(ReadAuthored(R"({"maybe": 3})", present), 1);
    EXPECT_TRUE(console.Contains(
        LogLevel::Error, "Asset 'Config': field 'maybe' expects an object or null, found an integer"));
}

TEST(JsonFields, AuthoredValuesInTheirFriendlyForms) {
    Everything value;
    // 4.0 is accepted for an integer because it has no fraction. In the colour, FF is 255 and
    // gives 1, 80 is 128, and 40 is an alpha of 64, each divided by 255.
    EXPECT_EQ(
        ReadAuthored(R"({"count": 4.0, "tint": "#FF800040", "size": "Large", "v4": [1, 2, 3, 4]})", value),
        0);
    EXPECT_EQ(value.count, 4);
    EXPECT_EQ(value.tint, (Color{1, 128 / 255.0f, 0, 64 / 255.0f}));
    EXPECT_EQ(value.size, Size::Large);
    EXPECT_EQ(ReadAuthored(R"({"tint": [0, 0.5, 1]})", value), 0);
    EXPECT_EQ(value.tint, (Color{0, 0.5f, 1, 1})) << "an opaque colour may leave out its alpha";
}

TEST(JsonFields, AuthoredUnknownFieldIsAWarningNamingAssetAndField) {
    TestSupport::ConsoleCapture console;
    Everything value;
    EXPECT_EQ(ReadAuthored(R"({"count": 9, "cuont": 1, "inner": {"value": 2, "valeu": 3}})", value), 0);
    EXPECT_EQ(value.count, 9);
    EXPECT_EQ(value.inner.value, 2);
    EXPECT_TRUE(console.Contains(LogLevel::Warning, "Asset 'Config': unknown field 'cuont' (ignored)"));
    EXPECT_TRUE(console.Contains(LogLevel::Warning, "Asset 'Config': unknown field 'inner.valeu' (ignored)"));
    // Exactly two lines, so the known members beside the misspelt ones raise no message.
    EXPECT_EQ(console.Lines().size(), 2u);
}

TEST(JsonFields, AuthoredWrongTypeIsAnErrorNamingAssetFieldAndExpectedType) {
    struct Case {
        const char* json;
        const char* message;
        // For the grid case the outer list already has two rows when "x" is refused, so the
        // written text no longer matches the initial empty list.
        bool keepsValue = true; // a bad element of a list still resizes the list
    };
    // 4294967296 is 2 to the power 32: a whole number, hence "found an integer", but out of range,
    // whereas 3.5 is "found a number".
    const Case cases[] = {
        {R"({"count": "three"})", "Asset 'Config': field 'count' expects a 32-bit integer, found a string"},
        {R"({"count": 3.5})", "Asset 'Config': field 'count' expects a 32-bit integer, found a number"},
        {R"({"count": 4294967296})",
         "Asset 'Config': field 'count' expects a 32-bit integer, found an integer"},
        {R"({"flag": 1})", "Asset 'Config': field 'flag' expects true or false, found an integer"},
        {R"({"text": null})", "Asset 'Config': field 'text' expects a string, found null"},
        {R"({"v3": [1, 2]})", "Asset 'Config': field 'v3' expects an array of 3 numbers, found an array"},
        {R"({"tint": "red"})", "Asset 'Config': field 'tint' expects a colour \"#RRGGBB\" or \"#RRGGBBAA\""},
        {R"({"size": "Huge"})", "Asset 'Config': field 'size' expects one of Small, Large, found \"Huge\""},
        {R"({"inner": 3})", "Asset 'Config': field 'inner' expects an object, found an integer"},
        {R"({"inner": {"value": true}})", "Asset 'Config': field 'inner.value' expects a 32-bit integer"},
        {R"({"grid": [[1], [2, "x"]]})", "Asset 'Config': field 'grid[1][1]' expects a 32-bit integer",
         false},
        {R"({"switches": {}})", "Asset 'Config': field 'switches' expects an array, found an object"},
    };
    for (const auto& c : cases) {
        TestSupport::ConsoleCapture console;
        Everything value;
        // The whole record is compared as text, so damage to a member other than the refused one
        // would show too.
        const std::string before = WriteJson(value);
        EXPECT_EQ(ReadAuthored(c.json, value), 1) << c.json;
        EXPECT_TRUE(console.Contains(LogLevel::Error, c.message))
            << c.json << " gave " << (console.Lines().empty() ? "nothing" : console.Lines()[0].text);
        if (c.keepsValue) {
            EXPECT_EQ(WriteJson(value), before) << "the field keeps its value: " << c.json;
        }
    }
}
