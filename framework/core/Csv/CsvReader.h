#pragma once
// Reads comma-separated text, as the spreadsheet service exports it, into a table of cells indexed
// [column][row]. Quoted cells may hold commas, doubled quotes and line breaks; the two characters \n
// become a line break; records whose cells are all empty are dropped.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvo::Csv {

// [column][row]; a cell missing from a short record is absent.
using CsvTable = std::vector<std::vector<std::optional<std::string>>>;

class CsvReader {
public:
    explicit CsvReader(std::string_view text);

    [[nodiscard]] const std::shared_ptr<CsvTable>& Data() const noexcept { return _data; }
    [[nodiscard]] std::size_t ColumnCount() const noexcept { return _data->size(); }
    [[nodiscard]] std::size_t RowCount() const noexcept { return _data->empty() ? 0 : _data->front().size(); }
    // The 1-based line of the text on which each kept record starts, in row order (for messages).
    [[nodiscard]] const std::vector<int>& RecordLines() const noexcept { return _recordLines; }
    // True when the text ended inside a quoted cell (that last record is left out).
    [[nodiscard]] bool EndedInsideQuotes() const noexcept { return _endedInsideQuotes; }

private:
    // The cells of the next record, or false when no record remains.
    bool ReadCsvLine();
    std::string ReadFileLine(bool skipEmptyLines);

    std::shared_ptr<CsvTable> _data;
    std::vector<int> _recordLines;
    int _recordLine = 0;
    std::vector<std::string> _fileLines;
    std::size_t _index = 0;
    std::vector<std::string> _temp;
    bool _canRead = false;
    bool _endedInsideQuotes = false;
};

} // namespace Tarvo::Csv
