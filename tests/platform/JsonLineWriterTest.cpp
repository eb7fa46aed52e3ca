/*
 * Checks JsonLineWriter against nlohmann::ordered_json: the same string, number or object goes
 * through both, and the results must be equal byte for byte. Strings are tried from a hand-picked
 * list and then from random bytes, numbers from edge values and random bit patterns. The last test
 * goes through AnalyticsSdk and reads the lines back from the file it writes, rebuilding the
 * expected ones with the library.
 */
#include "platform/sdk/JsonLineWriter.h"
#include "platform/Application.h"
#include "platform/sdk/Analytics.h"

#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace Platform;

namespace {

using Json = nlohmann::ordered_json;

// The analytics file was written by the JSON library; lines written now must read the same, byte for byte.
std::string LibraryString(const std::string& text) {
    // The arguments ask for one line without indentation, leave non-ASCII characters as UTF-8, and
    // put U+FFFD in place of malformed bytes. With the default handler the library would throw on
    // the bad texts below.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// AppendQuoted adds to the end of its target, surrounding quotes included, so starting from an
// empty string leaves just the quoted text.
std::string WriterString(const std::string& text) {
    std::string out;
    JsonLineWriter::AppendQuoted(out, text);
    return out;
}

TEST(JsonLineWriter, EscapesTextAsTheJsonLibraryDoes) {
    // The entry of control bytes states its length, because a plain C string would end at its
    // leading zero byte.
    const std::vector<std::string> texts{
        "",
        "Level_1_2",
        "say \"hi\"\\ \b\f\n\r\t end",
        std::string("\x00\x01\x1f\x7f", 4),
        "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",           // 2-, 3- and 4-byte sequences
        "\x80 lone continuation, \xFF and \xC0\xAF overlong",  // bad lead bytes
        "\xE0\x80\x80 overlong three, \xED\xA0\x80 surrogate", // bad second bytes
        "\xF4\x90\x80\x80 above the last code point",
        "\xE2\x82 cut short by a space",
        "\xC3",            // cut short by the end
        "ok \xF0\x9F\x98", // cut short by the end after valid text
        "\xE2\x28\xA1",    // a bad byte that is itself ASCII
        "\xC3\xC3\xA9",    // a lead byte cut short by another lead byte
    };
    for (const std::string& text : texts) {
        EXPECT_EQ(WriterString(text), LibraryString(text)) << ::testing::PrintToString(text);
    }
}

TEST(JsonLineWriter, RandomBytesComeOutAsTheJsonLibraryWritesThem) {
    // A fixed seed repeats the same texts from run to run, so a failure can be reproduced.
    std::mt19937 random(20261224);
    // Bytes from the ranges where UTF-8 goes wrong, with some ASCII between.
    const std::vector<unsigned char> alphabet{'a',  '"',  '\\', '\n', 0x01, 0x7F, 0x80, 0x8F,
                                              0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xDF, 0xE0,
                                              0xE1, 0xED, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFF};
    // Both bounds are inclusive, hence size() - 1: the 24 bytes have indices 0 to 23.
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    // Length 0 is included, so the empty text comes up as well. Short texts make a sequence cut
    // off by the end frequent.
    std::uniform_int_distribution<int> length(0, 12);
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int i = length(random); i > 0; --i) {
            text.push_back(static_cast<char>(alphabet[pick(random)]));
        }
        ASSERT_EQ(WriterString(text), LibraryString(text)) << ::testing::PrintToString(text);
    }
}

TEST(JsonLineWriter, NumbersAndObjectsComeOutAsTheJsonLibraryWritesThem) {
    // JSON has no form for NaN or infinity; the library writes null for them, and the writer must
    // do the same. Negative zero keeps its sign.
    std::vector<double> doubles{0.0,
                                -0.0,
                                0.5,
                                1.0,
                                -4.0,
                                0.1,
                                1.0 / 3.0,
                                1e20,
                                1e-7,
                                123456789012345678.0,
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::quiet_NaN(),
                                std::numeric_limits<double>::infinity()};
    std::mt19937_64 random(7);
    for (int i = 0; i < 2000; ++i) {
        // Random bits taken as a double spread over all exponents, including subnormal values and
        // NaNs, which a uniform distribution over a range would hardly reach.
        doubles.push_back(std::bit_cast<double>(random()));
    }
    for (double value : doubles) {
        // A new writer for each value, so that Text() holds that number alone.
        JsonLineWriter writer;
        writer.Double(value);
        ASSERT_EQ(writer.Text(), Json(value).dump()) << value;
    }
    for (std::int64_t value :
         {std::int64_t{0}, std::int64_t{-1}, std::int64_t{1} << 40, std::numeric_limits<std::int64_t>::min(),
          std::numeric_limits<std::int64_t>::max()}) {
        JsonLineWriter writer;
        writer.Integer(value);
        EXPECT_EQ(writer.Text(), Json(value).dump());
    }

    JsonLineWriter writer;
    writer.BeginObject();
    writer.EndObject();
    EXPECT_EQ(writer.Text(), "{}");
    // Clear must also drop what the writer remembers about separators, or the next object could
    // start with a stray comma.
    writer.Clear();
    writer.BeginObject();
    writer.Key("a");
    writer.Bool(true);
    writer.Key("inner");
    writer.BeginObject();
    // Keys are escaped like values: the line break becomes a backslash and an n. The writer places
    // the commas itself, also before "n", which follows a closed inner object.
    writer.Key("x\ny");
    writer.Null();
    writer.Key("b");
    writer.Bool(false);
    writer.EndObject();
    writer.Key("n");
    writer.Integer(3);
    writer.EndObject();
    EXPECT_EQ(writer.Text(), R"({"a":true,"inner":{"x\ny":null,"b":false},"n":3})");
}

// The fields as the file had them when the library built the line: in order, a repeated key in its first
// place with its last value.
TEST(DesktopAnalyticsSdk, DesignLinesKeepTheirFormatWithRepeatedKeysAndBadText) {
    TestSupport::TempDir dir;
    Application app(TestSupport::HeadlessOptions(dir.Path()));
    AnalyticsSdk::Initialize();
    // "steps" comes twice, with 4 and then -7, and must appear once, in second place, as -7. The
    // last field has malformed UTF-8 in both key and value.
    const std::vector<AnalyticsField> fields{{"name", std::string("out")},
                                             {"steps", std::int32_t{4}},
                                             {"ratio", 0.1},
                                             {"none", std::monostate{}},
                                             {"steps", std::int64_t{-7}},
                                             {"bad\xFF", std::string("caf\xC3\xA9 \xE2\x82")}};
    AnalyticsSdk::NewDesignEvent("game_\xC3", fields, true);

    // The file is read while the application is still running, so both lines must have reached it
    // without waiting for shutdown.
    std::ifstream in(dir.Path() / "analytics.jsonl");
    std::string initialize;
    std::string design;
    ASSERT_TRUE(std::getline(in, initialize));
    ASSERT_TRUE(std::getline(in, design));
    // The time differs from run to run, so it is taken from the line itself: the opening brace,
    // key, colon and quote fill 9 characters, and the stamp is the next 24.
    const std::string time = design.substr(9, 24); // {"time":"...
    Json custom = Json::object();
    for (const AnalyticsField& field : fields) {
        // Assigning to a key that exists replaces its value and keeps its position in an
        // ordered_json, which gives the expected result for "steps".
        custom[field.key] = std::visit(
            [](const auto& v) -> Json {
                // std::monostate has no conversion to JSON, so it needs its own branch that yields
                // null.
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>) {
                    return nullptr;
                } else {
                    return v;
                }
            },
            field.value);
    }
    const Json expected{{"time", time},
                        {"type", "design"},
                        {"eventId", "game_\xC3"},
                        {"mergeFields", true},
                        {"fields", std::move(custom)}};
    EXPECT_EQ(design, expected.dump(-1, ' ', false, Json::error_handler_t::replace));
    EXPECT_EQ(initialize, Json({{"time", initialize.substr(9, 24)}, {"type", "initialize"}}).dump());
}

} // namespace
