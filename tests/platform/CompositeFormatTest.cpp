/*
 * Checks that numbered items in braces are replaced by the arguments at those indexes, and that
 * malformed or out-of-range items throw FormatError.
 */
#include "platform/CompositeFormat.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Platform::CompositeFormat;
using Platform::FormatError;

namespace {

TEST(CompositeFormat, ReplacesNumberedItems) {
    std::vector<std::string> args{"3", "12"};
    EXPECT_EQ(CompositeFormat("{0} of {1}", args), "3 of 12");
    EXPECT_EQ(CompositeFormat("{1}-{0}-{1}", args), "12-3-12");
    EXPECT_EQ(CompositeFormat("{0,4:N0}!", args), "3!") << "alignment and format parts do not hide the index";
    // Doubled braces stand for literal ones, so {{0}} comes out as {0} while the later {0} is
    // still filled with 3.
    EXPECT_EQ(CompositeFormat("{{0}} is {0}", args), "{0} is 3");
    EXPECT_EQ(CompositeFormat("no items", {}), "no items");
}

TEST(CompositeFormat, BadItemsAreFormatErrors) {
    std::vector<std::string> one{"x"};
    // With one argument only index 0 is valid.
    EXPECT_THROW((void)CompositeFormat("{1}", one), FormatError);
    EXPECT_THROW((void)CompositeFormat("{0", one), FormatError);
    EXPECT_THROW((void)CompositeFormat("a } b", one), FormatError);
    EXPECT_THROW((void)CompositeFormat("{x}", one), FormatError);
    EXPECT_THROW((void)CompositeFormat("{}", one), FormatError);
}

} // namespace
