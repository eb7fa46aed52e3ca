/*
 * Checks how CSV text becomes a table of optional cells and how a sheet view reads and writes that
 * table. The parser cases turn each text into rows and compare them with the expected rows. The
 * sheet tests build one reader and one sheet over it, and address cells by index or header, column
 * first. Writes through the sheet show up in the reader, since both work on the same table.
 */
#include "framework/core/Csv/CsvReader.h"
#include "framework/core/Csv/Spreadsheet.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Tarvo::Csv::CsvReader;
using Tarvo::Csv::Spreadsheet;

namespace {

// The table as records: row by row, absent cells as "<absent>".
std::vector<std::vector<std::string>> Records(const CsvReader& reader) {
    // The reader stores its table by column, as Data()[column][row], so this transposes it. Going
    // through the columns in the outer loop appends each row's cells from left to right.
    std::vector<std::vector<std::string>> rows(reader.RowCount());
    for (std::size_t c = 0; c < reader.ColumnCount(); ++c) {
        for (std::size_t r = 0; r < reader.RowCount(); ++r) {
            const std::optional<std::string>& cell = (*reader.Data())[c][r];
            rows[r].push_back(cell ? *cell : "<absent>");
        }
    }
    return rows;
}

struct CsvCase {
    const char* name;
    const char* text;
    std::vector<std::vector<std::string>> expected;
};

// GoogleTest finds this overload by argument type and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvReaderCases : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvReaderCases, Parses) {
    const CsvCase& c = GetParam();
    CsvReader reader(c.text);
    EXPECT_EQ(Records(reader), c.expected) << c.name;
}

// Each case pins one parsing rule. In "h,en,de\nk,v" the widest record has three cells, so the
// second gets an absent third cell, whereas "a,,c" has a present but empty one. The case name also
// becomes the test name, so it must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Examples, CsvReaderCases,
    testing::Values(
        CsvCase{"TrailingCommaAddsNoCell", "a,b,", {{"a", "b"}}},
        CsvCase{"DoubledQuotesBecomeOne", "\"say \"\"hi\"\"\",x", {{"say \"hi\"", "x"}}},
        CsvCase{"QuotedCellOverTwoLines",
                "key,\"first\nsecond\"\nk2,v2",
                {{"key", "first\nsecond"}, {"k2", "v2"}}},
        CsvCase{"QuotedCellOpeningAtLineEnd", "key,\"\nsecond\",z", {{"key", "\nsecond", "z"}}},
        CsvCase{"CommaOnlyLinesDropped", "a,b\n,,,\nc,d", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"EmptyLinesSkipped", "a,b\n\n\nc,d\n\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"BackslashNBecomesLineFeed", "k,one\\ntwo", {{"k", "one\ntwo"}}},
        CsvCase{"CarriageReturnsRemoved", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
        CsvCase{"ShortRecordHasAbsentCells", "h,en,de\nk,v", {{"h", "en", "de"}, {"k", "v", "<absent>"}}},
        CsvCase{"QuotedCommaStaysInCell", "\"a,b\",c", {{"a,b", "c"}}},
        CsvCase{"EmptyCellsInside", "a,,c", {{"a", "", "c"}}},
        CsvCase{"QuotedLastCell", "a,\"b\"", {{"a", "b"}}},
        CsvCase{"UnclosedQuoteGivesNoRecord", "a,b\nc,\"open", {{"a", "b"}}}, CsvCase{"EmptyText", "", {}}),
    [](const testing::TestParamInfo<CsvCase>& info) { return info.param.name; });

TEST(CsvReader, ReportsTextEndingInsideQuotes) {
    EXPECT_TRUE(CsvReader("a,\"open\nstill open").EndedInsideQuotes());
    EXPECT_FALSE(CsvReader("a,\"closed\"").EndedInsideQuotes());
}

class SpreadsheetTest : public testing::Test {
protected:
    // Declared before sheet, which is built from it. The "bye" record has only two cells, which
    // leaves its German cell absent for the tests below.
    CsvReader reader{"key,English,German\nhello,Hello,Hallo\nbye,Bye\n"};
    Spreadsheet sheet{reader};
};

TEST_F(SpreadsheetTest, HeadersAreFirstColumnAndFirstRow) {
    EXPECT_EQ(sheet.Rows, (std::vector<std::string>{"key", "hello", "bye"}));
    EXPECT_EQ(sheet.Columns, (std::vector<std::string>{"key", "English", "German"}));
}

TEST_F(SpreadsheetTest, CellsByIndexOrHeader) {
    EXPECT_EQ(sheet(1, 1), "Hello");
    EXPECT_EQ(sheet("German", 1), "Hallo");
    EXPECT_EQ(sheet(2, "hello"), "Hallo");
    EXPECT_EQ(sheet("English", "bye"), "Bye");
    EXPECT_EQ(sheet("German", "bye"), "") << "an absent cell reads as empty";
}

TEST_F(SpreadsheetTest, OutsideTheTableIsEmptyAndNeverWritten) {
    EXPECT_EQ(sheet(3, 0), "");
    EXPECT_EQ(sheet(-1, 1), "");
    EXPECT_EQ(sheet(0, 3), "");
    EXPECT_EQ(sheet("French", "hello"), "");
    EXPECT_EQ(sheet("English", "missing"), "");
    // Column 3 and row -1 lie outside the 3x3 table, so both writes are dropped and the table does
    // not grow.
    sheet.Set(3, 1, "x");
    sheet.Set(1, -1, "x");
    EXPECT_EQ(sheet.ColumnCount(), 3);
    EXPECT_EQ(sheet.RowCount(), 3);
    // Cell (2, 2) is within the table but absent, so the write fills it.
    sheet.Set(2, 2, "Tschuess");
    EXPECT_EQ(sheet("German", "bye"), "Tschuess");
    EXPECT_EQ((*reader.Data())[2][2].value_or(""), "Tschuess") << "the table is shared with the reader";
}

TEST_F(SpreadsheetTest, RowsColumnsAndIndexes) {
    EXPECT_EQ(sheet.GetRow(2, false), (std::vector<std::string>{"bye", "Bye", ""}));
    // With true the empty third cell is left out of the result; with false it is kept as an empty
    // string.
    EXPECT_EQ(sheet.GetRow(2, true), (std::vector<std::string>{"bye", "Bye"}));
    EXPECT_EQ(sheet.GetColumn(2, true), (std::vector<std::string>{"German", "Hallo"}));
    EXPECT_EQ(sheet.GetColumnIndex("German", 0), 2);
    // The second argument picks the row to search. "Hallo" stands in row 1, so a search of row 0
    // gives -1, as does a search of column 7, which does not exist.
    EXPECT_EQ(sheet.GetColumnIndex("Hallo", 0), -1);
    EXPECT_EQ(sheet.GetRowIndex("bye", 0), 2);
    EXPECT_EQ(sheet.GetRowIndex("bye", 7), -1);
}

} // namespace
