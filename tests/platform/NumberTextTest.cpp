/*
 * Compares FormatNumber with std::to_chars and checks that ParseNumber turns the text back into
 * the same value. Random bit patterns cover the wide range between the chosen values. Further
 * tests fix what happens at the edges: a short buffer, text that is not entirely a number, and
 * values out of range.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using namespace Platform;

namespace {

// FormatNumber returns the end of what it wrote and adds no terminator, so the string is built
// from the two pointers.
template <class T> std::string Text(T value) {
    char buffer[32];
    return {buffer, FormatNumber(buffer, buffer + sizeof buffer, value)};
}

// Without a precision, std::to_chars gives the shortest text that reads back exactly, which is the
// form expected of FormatNumber.
template <class T> std::string Standard(T value) {
    char buffer[64];
    return {buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr};
}

TEST(NumberText, WritesTheFormOfTheStandardLibrary) {
    // Includes the smallest subnormal and the largest finite double, and neighbours such as 1e15
    // and 1e16 or 1e20 and 1e21, between which a formatter may change notation.
    const double doubles[] = {0.0,
                              -0.0,
                              3.0,
                              -2.5,
                              0.1,
                              1.0 / 3.0,
                              123456.0,
                              1e15,
                              1e16,
                              1e20,
                              1e21,
                              1e-5,
                              1.5e-7,
                              1e100,
                              1e-300,
                              5e-324,
                              1.7976931348623157e308,
                              100.0,
                              0.001,
                              1234.5678,
                              2e22,
                              4.35e-5};
    for (double value : doubles) {
        EXPECT_EQ(Text(value), Standard(value)) << value;
    }
    const float floats[] = {0.0f, 1.5f, 0.1f, 16777216.0f, 3.4028235e38f, 1e-45f, 0.3f, 1e10f, 2.5e-6f};
    for (float value : floats) {
        EXPECT_EQ(Text(value), Standard(value)) << value;
    }
    EXPECT_EQ(Text(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(Text(-std::numeric_limits<float>::infinity()), "-inf");
    EXPECT_EQ(Text(std::numeric_limits<double>::quiet_NaN()), "nan");
}

// Every text reads back as the value it was written from.
TEST(NumberText, RandomValuesReadBackExactly) {
    std::mt19937_64 random(17);
    for (int i = 0; i < 200000; ++i) {
        // Two draws a round: all 64 bits become the double, and the low 32 bits of the next become
        // the float.
        const auto value = std::bit_cast<double>(random());
        const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        // NaN is not equal even to itself, so the comparison below makes sense for finite values
        // alone.
        if (std::isfinite(value)) {
            double back = 0;
            const std::string text = Text(value);
            ASSERT_TRUE(ParseNumber(text, back)) << text;
            ASSERT_EQ(back, value) << text;
        }
        if (std::isfinite(single)) {
            float back = 0;
            const std::string text = Text(single);
            ASSERT_TRUE(ParseNumber(text, back)) << text;
            ASSERT_EQ(back, single) << text;
        }
    }
}

TEST(NumberText, TooSmallABufferWritesNothing) {
    char buffer[8];
    // The three characters of 0.1 would fit in 8 bytes, yet nothing is written: the refusal
    // depends on the room given, not on the length of this text. A returned start pointer is the
    // sign of it.
    EXPECT_EQ(FormatNumber(buffer, buffer + sizeof buffer, 0.1), buffer);
}

TEST(NumberText, ReadsWhatFromCharsReads) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5},  {"-2", true, -2},        {"1e3", true, 1000},  {"0.1", true, 0.1},
        {".5", true, 0.5},   {"inf", true, INFINITY}, {"", false, 0},       {" 1", false, 0},
        {"+1", false, 0},    {"1 ", false, 0},        {"1x", false, 0},     {"0x10", false, 0},
        {"1e999", false, 0}, {"--1", false, 0},       {"1e-400", false, 0}, {"abc", false, 0},
    };
    for (const Case& c : cases) {
        // 42 is a marker: a refused text must leave the variable untouched. Spaces, a leading plus
        // and trailing characters are refused, as are 1e999 and 1e-400, which lie beyond a double
        // at either end.
        double value = 42;
        EXPECT_EQ(ParseNumber(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 42) << c.text;
    }
    float single = 7;
    EXPECT_FALSE(ParseNumber("1e39", single)); // beyond a float, though a double holds it
    EXPECT_EQ(single, 7);
    EXPECT_TRUE(ParseNumber("0.25", single));
    EXPECT_EQ(single, 0.25f);
}

TEST(NumberText, ReadsWholeNumbersInRange) {
    int number = 0;
    unsigned positive = 0;
    EXPECT_TRUE(ParseNumber("-12", number));
    EXPECT_EQ(number, -12);
    EXPECT_FALSE(ParseNumber("12.5", number));
    EXPECT_FALSE(ParseNumber("99999999999", number));
    // A negative text is refused for an unsigned target instead of wrapping round to 4294967295,
    // which is the largest value accepted next.
    EXPECT_FALSE(ParseNumber("-1", positive));
    EXPECT_TRUE(ParseNumber("4294967295", positive));
    EXPECT_EQ(positive, 4294967295u);
}

} // namespace
