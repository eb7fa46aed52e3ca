/*
 * Looks up cells in a parsed CSV table by number or by header text. The constructor shares the
 * reader's table and copies its first column and first row into Rows and Columns. Name lookups
 * turn a header into an index through those copies, then go through the numeric operator, where
 * the bounds are checked. The table itself is not copied, so a Set is also seen through the
 * reader, while the header copies keep the text they were built with.
 */
#include "framework/core/Csv/Spreadsheet.h"

#include <algorithm>

namespace Tarvo::Csv {

namespace {

// A static string, because the operators return references that must outlive the call.
const std::string& Empty() noexcept {
    static const std::string empty;
    return empty;
}

// Of duplicate headers the first wins. An unknown one gives -1, which IsValid rejects, so the
// lookup reads as empty text.
int IndexOf(const std::vector<std::string>& list, std::string_view key) noexcept {
    auto found = std::find(list.begin(), list.end(), key);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

} // namespace

// The corner cell enters both lists, so a position in Rows or Columns is directly the table's row
// or column number.
Spreadsheet::Spreadsheet(const CsvReader& reader) : _data(reader.Data()) {
    for (int r = 0; r < RowCount(); ++r) {
        Rows.push_back((*this)(0, r));
    }
    for (int c = 0; c < ColumnCount(); ++c) {
        Columns.push_back((*this)(c, 0));
    }
}

// RowCount measures the first column only, so the indexing relies on all columns being equally
// long.
bool Spreadsheet::IsValid(int column, int row) const noexcept {
    return column >= 0 && row >= 0 && column < ColumnCount() && row < RowCount();
}

const std::string& Spreadsheet::operator()(int column, int row) const noexcept {
    if (!IsValid(column, row)) {
        return Empty();
    }
    const auto& cell = (*_data)[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    return cell ? *cell : Empty();
}

const std::string& Spreadsheet::operator()(std::string_view column, int row) const noexcept {
    return (*this)(IndexOf(Columns, column), row);
}

const std::string& Spreadsheet::operator()(int column, std::string_view row) const noexcept {
    return (*this)(column, IndexOf(Rows, row));
}

const std::string& Spreadsheet::operator()(std::string_view column, std::string_view row) const noexcept {
    return (*this)(IndexOf(Columns, column), IndexOf(Rows, row));
}

void Spreadsheet::Set(int column, int row, std::string value) {
    if (IsValid(column, row)) {
        (*_data)[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)] = std::move(value);
    }
}

// Trimming drops empty cells anywhere, not just at the end: "a", "", "b" gives "a", "b", and
// positions then no longer match column numbers.
std::vector<std::string> Spreadsheet::GetRow(int row, bool trim) const {
    std::vector<std::string> cells;
    for (int c = 0; c < ColumnCount(); ++c) {
        const std::string& cell = (*this)(c, row);
        if (!trim || !cell.empty()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

std::vector<std::string> Spreadsheet::GetColumn(int column, bool trim) const {
    std::vector<std::string> cells;
    for (int r = 0; r < RowCount(); ++r) {
        const std::string& cell = (*this)(column, r);
        if (!trim || !cell.empty()) {
            cells.push_back(cell);
        }
    }
    return cells;
}

int Spreadsheet::GetColumnIndex(std::string_view key, int row) const noexcept {
    for (int c = 0; c < ColumnCount(); ++c) {
        // Without the IsValid test, an empty key would match a row outside the table, since such
        // cells read as empty.
        if (IsValid(c, row) && (*this)(c, row) == key) {
            return c;
        }
    }
    return -1;
}

int Spreadsheet::GetRowIndex(std::string_view key, int column) const noexcept {
    for (int r = 0; r < RowCount(); ++r) {
        if (IsValid(column, r) && (*this)(column, r) == key) {
            return r;
        }
    }
    return -1;
}

} // namespace Tarvo::Csv
