/*
 * Turns CSV text into a table stored by column. The constructor splits the text into lines, then
 * calls ReadCsvLine until the lines run out; each call gathers one record in _temp, taking several
 * lines when a quoted cell spans them. _index is the shared read position, and ReadFileLine alone
 * advances it.
 */
#include "framework/core/Csv/CsvReader.h"

#include <algorithm>

namespace Tarvo::Csv {

namespace {

// Turns each doubled quote into one: b""c becomes b"c.
std::string Unquote(std::string_view cell) {
    std::string result;
    result.reserve(cell.size());
    for (std::size_t i = 0; i < cell.size(); ++i) {
        result.push_back(cell[i]);
        if (cell[i] == '"' && i + 1 < cell.size() && cell[i + 1] == '"') {
            ++i;
        }
    }
    return result;
}

// Turns a backslash followed by n into a real line feed. It runs after the text is split, so such
// a line feed stays inside its cell and starts no new record.
void ReplaceEscapedLineFeeds(std::string& line) {
    if (line.find("\\n") == std::string::npos) {
        return;
    }
    std::string replaced;
    replaced.reserve(line.size());
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == 'n') {
            replaced.push_back('\n');
            ++i;
        } else {
            replaced.push_back(line[i]);
        }
    }
    line = std::move(replaced);
}

} // namespace

CsvReader::CsvReader(std::string_view text) : _data(std::make_shared<CsvTable>()) {
    while (!text.empty() && text.back() == '\n') {
        text.remove_suffix(1);
    }
    std::string cleaned;
    cleaned.reserve(text.size());
    std::copy_if(text.begin(), text.end(), std::back_inserter(cleaned), [](char c) { return c != '\r'; });
    std::size_t start = 0;
    while (true) {
        std::size_t end = cleaned.find('\n', start);
        _fileLines.push_back(
            cleaned.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    _canRead = true;

    std::vector<std::vector<std::string>> records;
    while (_canRead) {
        if (!ReadCsvLine()) {
            break;
        }
        // Drops records without any text, such as ",," or a blank last line.
        if (std::any_of(_temp.begin(), _temp.end(), [](const std::string& cell) { return !cell.empty(); })) {
            records.push_back(_temp);
            _recordLines.push_back(_recordLine);
        }
    }

    std::size_t columns = 0;
    for (const auto& record : records) {
        columns = std::max(columns, record.size());
    }
    // Indexed by column, then record. Cells that a short record lacks stay nullopt, which differs
    // from an empty string.
    _data->assign(columns, std::vector<std::optional<std::string>>(records.size()));
    for (std::size_t r = 0; r < records.size(); ++r) {
        for (std::size_t c = 0; c < records[r].size(); ++c) {
            (*_data)[c][r] = std::move(records[r][c]);
        }
    }
}

// Needs _index below the line count, which ReadCsvLine checks first.
std::string CsvReader::ReadFileLine(bool skipEmptyLines) {
    std::string line = _fileLines[_index++];
    while (skipEmptyLines && line.empty() && _index < _fileLines.size()) {
        line = _fileLines[_index++];
    }
    _canRead = _index < _fileLines.size();
    return line;
}

bool CsvReader::ReadCsvLine() {
    _temp.clear();
    std::string s;
    std::size_t cellStart = 0;
    std::size_t scan = 0;
    bool inQuotes = false;
    while (true) {
        // Running out of lines inside quotes discards the unfinished record and leaves the flag
        // set.
        if (_index >= _fileLines.size()) {
            _canRead = false;
            _endedInsideQuotes = inQuotes;
            return false;
        }
        bool first = !inQuotes;
        // Blank lines are skipped between records but kept inside a quoted cell, where they are
        // content.
        std::string line = ReadFileLine(!inQuotes);
        if (first) {
            // _index has already moved past the line, so it equals the record's first line number
            // counted from 1.
            _recordLine = static_cast<int>(_index);
        }
        ReplaceEscapedLineFeeds(line);
        if (inQuotes) {
            s += '\n';
            s += line;
        } else {
            s = std::move(line);
        }

        bool ended = false;
        for (std::size_t i = scan; i < s.size() && !ended; ++i) {
            char c = s[i];
            if (c == '"' && !inQuotes) {
                cellStart = i + 1;
                inQuotes = true;
            } else if (c == '"' && i + 1 == s.size()) {
                _temp.push_back(Unquote(std::string_view(s).substr(cellStart, i - cellStart)));
                ended = true;
            } else if (c == '"' && s[i + 1] == '"') {
                ++i;
            } else if (c == '"') {
                // In a,"b""c",d the pair is stepped over, the next quote closes the cell as b"c,
                // and its comma is consumed so that it adds no empty cell.
                _temp.push_back(Unquote(std::string_view(s).substr(cellStart, i - cellStart)));
                if (s[i + 1] == ',') {
                    ++i;
                }
                cellStart = i + 1;
                inQuotes = false;
            } else if (c == ',' && !inQuotes) {
                _temp.push_back(s.substr(cellStart, i - cellStart));
                cellStart = i + 1;
            }
        }
        // A quoted cell that opens at the end of a line goes on in the next one, rather than ending the
        // record.
        if (ended || (cellStart >= s.size() && !inQuotes)) {
            return true;
        }
        if (inQuotes) {
            // Resumes at the appended text; rescanning would take the opening quote for a closing
            // one.
            scan = s.size();
            continue;
        }
        // The last unquoted cell has no comma after it to store it.
        _temp.push_back(s.substr(cellStart));
        return true;
    }
}

} // namespace Tarvo::Csv
