#pragma once
// A table of text cells with row and column headers: the first cell of every row names the row, the cells
// of the first row name the columns. Reading outside the table gives the empty text; writing there does
// nothing.

#include "framework/core/Csv/CsvReader.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Csv {

class Spreadsheet {
public:
    explicit Spreadsheet(const CsvReader& reader);

    // Column 0 of every row, in row order.
    std::vector<std::string> Rows;
    // Row 0 of every column, in column order.
    std::vector<std::string> Columns;

    [[nodiscard]] int ColumnCount() const noexcept { return static_cast<int>(_data->size()); }
    [[nodiscard]] int RowCount() const noexcept {
        return _data->empty() ? 0 : static_cast<int>(_data->front().size());
    }

    [[nodiscard]] const std::string& operator()(int column, int row) const noexcept;
    [[nodiscard]] const std::string& operator()(std::string_view column, int row) const noexcept;
    [[nodiscard]] const std::string& operator()(int column, std::string_view row) const noexcept;
    [[nodiscard]] const std::string& operator()(std::string_view column, std::string_view row) const noexcept;
    void Set(int column, int row, std::string value);

    [[nodiscard]] std::vector<std::string> GetRow(int row, bool trim) const;
    [[nodiscard]] std::vector<std::string> GetColumn(int column, bool trim) const;
    // The first column whose cell in the row equals the key, else -1.
    [[nodiscard]] int GetColumnIndex(std::string_view key, int row) const noexcept;
    // The first row whose cell in the column equals the key, else -1.
    [[nodiscard]] int GetRowIndex(std::string_view key, int column) const noexcept;

private:
    [[nodiscard]] bool IsValid(int column, int row) const noexcept;

    std::shared_ptr<CsvTable> _data;
};

} // namespace Tarvo::Csv
