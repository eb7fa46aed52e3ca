// Log lines are one line each, whatever text from outside the program they carry.
#include "platform/Console.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace Platform;

TEST(ConsoleTest, ControlCharactersAndBytesThatAreNotUtf8AreEscaped) {
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"Language German not found", "Language German not found"},
        {"Klingon\nLocalization|forged line", "Klingon\\nLocalization|forged line"},
        {"a\r\tb", "a\\r\\tb"},
        {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"Español, Українська, 日本語, 😀, non\xC2\xA0"
         "breaking",
         "Español, Українська, 日本語, 😀, non\xC2\xA0"
         "breaking"},
        {"next line \xC2\x85 and CSI \xC2\x9B"
         "2J",
         "next line \\u0085 and CSI \\u009b2J"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"cut \xE2\x82", "cut \\xe2\\x82"},
        {"overlong \xC0\xAF, surrogate \xED\xA0\x80", "overlong \\xc0\\xaf, surrogate \\xed\\xa0\\x80"},
    };
    TestSupport::ConsoleCapture console;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(EscapeForLog(c.text), c.written);
        // Emptied for each case, so that the count of one below proves this text did not split
        // into several lines.
        console.Clear();
        Console::Error(c.text);
        ASSERT_EQ(console.Lines().size(), 1u);
        EXPECT_EQ(console.Lines()[0].text, c.written) << "sinks see the line as it is written";
    }
}
