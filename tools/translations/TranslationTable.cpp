/*
 * Turns a parsed CSV sheet into one JSON asset per language plus an index asset that ties them
 * together. The constructor does all the checking: it reads the header row into language columns,
 * then sorts the remaining rows into directives and translations, and gathers errors and warnings
 * instead of stopping at the first bad cell. Write then works from that state and produces files
 * only when no error was recorded, which also guarantees that the default language is set. Rows
 * and columns are zero-based throughout, with row 0 holding the headers and column 0 the keys;
 * only messages shift them.
 */
#include "tools/translations/TranslationTable.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <system_error>

namespace Tools {

using Platform::SystemLanguage;

namespace {

// Runs of separators yield no empty items, so "a, b;;c" gives a, b and c, and an empty cell gives
// an empty list. As a space separates too, an item can't contain one.
std::vector<std::string> SplitList(const std::string& cell) {
    std::vector<std::string> items;
    std::string current;
    for (char c : cell) {
        if (c == ',' || c == ';' || c == ' ' || c == '\t' || c == '\n') {
            if (!current.empty()) {
                items.push_back(current);
            }
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    // The last item has no separator behind it, so the loop leaves it in current.
    if (!current.empty()) {
        items.push_back(current);
    }
    return items;
}

// Strips spaces and tabs only; line breaks stay. For "  ab " start is 2 and the last kept index 3,
// so 3 - 2 + 1 = 2 characters remain.
std::string Trimmed(const std::string& text) {
    auto start = text.find_first_not_of(" \t");
    if (start == std::string::npos) {
        return {};
    }
    return text.substr(start, text.find_last_not_of(" \t") - start + 1);
}

// Writes beside the target and renames at the end, so a failed write leaves the previous file in
// place. The strict handler makes dump throw on text that isn't valid UTF-8, which also happens
// before the rename.
void WriteFile(const std::filesystem::path& file, const nlohmann::ordered_json& json) {
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << json.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::strict) << '\n';
        // Buffered output may fail only when it reaches the disk, so the flush has to come before
        // the stream is tested. The enclosing block closes the stream before the rename.
        out.flush();
        if (!out) {
            throw std::runtime_error("cannot write " + temporary.string());
        }
    }
    std::filesystem::rename(temporary, file);
}

} // namespace

TranslationTable::TranslationTable(const Tarvo::Csv::CsvReader& reader, TranslationOptions options)
    : _options(std::move(options)), _reader(reader) {
    const Tarvo::Csv::CsvTable& data = *reader.Data();
    const int columns = static_cast<int>(reader.ColumnCount());
    const int rows = static_cast<int>(reader.RowCount());
    // Takes the column first, as the table is stored by column. Short columns aside, an index
    // beyond the counts or a cell without a value reads as empty text, so callers can't tell
    // absent from empty.
    auto cell = [&](int c, int r) -> std::string {
        if (c >= columns || r >= rows || !data[c][r]) {
            return {};
        }
        return *data[c][r];
    };

    if (reader.EndedInsideQuotes()) {
        _errors.push_back(_options.source + ": the last quoted cell is not closed, its record is left out");
    }
    if (rows == 0) {
        _errors.push_back(_options.source + ": the table is empty");
        return;
    }

    // Headers: which column is which language.
    std::vector<int> columnLanguage(columns, -1);
    for (int c = 1; c < columns; ++c) {
        std::string header = Trimmed(cell(c, 0));
        // Stored for rejected and blank headers too, so that column c is found at index c - 1, and
        // stored before the checks because Where reads it for their messages.
        _headers.push_back(header);
        if (header.empty()) {
            continue;
        }
        auto language = Platform::ParseSystemLanguage(header);
        if (!language) {
            Error(0, c, "'" + header + "' is not a language name");
            continue;
        }
        bool taken = false;
        for (const LanguageColumn& existing : _languages) {
            taken = taken || existing.language == *language;
        }
        if (taken) {
            Error(0, c, "the language " + Platform::ToString(*language) + " has a column already");
            continue;
        }
        // The index is taken before the push, so it is the new entry's position. Headers of key,
        // English, blank, French give -1, 0, -1, 1; a column left at -1 has no language and its
        // texts are reported below.
        columnLanguage[c] = static_cast<int>(_languages.size());
        _languages.push_back(LanguageColumn{*language, {}, {}, {}, {}});
    }
    if (_languages.empty()) {
        Error(0, 1, "no language column (the first row names a language per column)");
        return;
    }

    std::map<std::string, int> keyRows;
    for (int r = 1; r < rows; ++r) {
        std::string key = Trimmed(cell(0, r));
        // Runs ahead of the key checks so that stray texts are reported on directive rows and rows
        // without a key as well. The cell isn't trimmed here: a lone space counts as text.
        for (int c = 1; c < columns; ++c) {
            if (columnLanguage[c] < 0 && !cell(c, r).empty()) {
                Error(r, c, "a text in a column without a language");
            }
        }
        if (key.empty()) {
            Error(r, 0, "the key is empty");
            continue;
        }
        // Directive rows bypass the duplicate check. Repeating @aliases adds to the list, while a
        // repeated @icon or @sprites replaces the earlier value, even with an empty cell.
        if (key.front() == '@') {
            for (int c = 1; c < columns; ++c) {
                if (columnLanguage[c] < 0) {
                    continue;
                }
                LanguageColumn& column = _languages[static_cast<std::size_t>(columnLanguage[c])];
                std::string value = cell(c, r);
                if (key == "@aliases") {
                    for (const std::string& name : SplitList(value)) {
                        auto alias = Platform::ParseSystemLanguage(name);
                        if (!alias) {
                            Error(r, c, "the alias '" + name + "' is not a language name");
                        } else {
                            column.aliases.push_back(*alias);
                        }
                    }
                } else if (key == "@icon") {
                    column.icon = Trimmed(value);
                } else if (key == "@sprites") {
                    column.sprites = SplitList(value);
                } else {
                    Error(r, 0, "unknown directive '" + key + "' (known: @aliases, @icon, @sprites)");
                    // The fault lies in the key, so one message per row is enough rather than one
                    // per language.
                    break;
                }
            }
            continue;
        }
        // emplace keeps the existing entry, so found still points at the first row with this key.
        // The first row's texts win and the repeated row adds none.
        if (auto [found, added] = keyRows.emplace(key, r); !added) {
            Error(r, 0,
                  "the key '" + key + "' is given again (first on row " +
                      std::to_string(reader.RecordLines()[static_cast<std::size_t>(found->second)]) + ")");
            continue;
        }
        for (int c = 1; c < columns; ++c) {
            if (columnLanguage[c] < 0) {
                continue;
            }
            LanguageColumn& column = _languages[static_cast<std::size_t>(columnLanguage[c])];
            std::string value = cell(c, r);
            // Only a truly empty cell is missing; blanks count as a text and are stored untrimmed,
            // unlike the key. With allowMissing the key is simply left out of this language's
            // list.
            if (value.empty()) {
                std::string text = "no text for the key '" + key + "'";
                if (_options.allowMissing) {
                    Warning(r, c, text + " (the game will show the key)");
                } else {
                    Error(r, c, text);
                }
                continue;
            }
            column.translations.emplace_back(key, value);
        }
    }

    if (_options.defaultLanguage.empty()) {
        // The leftmost accepted column; the early return above ensures there is one.
        _default = _languages.front().language;
    } else if (auto language = Platform::ParseSystemLanguage(_options.defaultLanguage)) {
        // Only a column's own language qualifies as default, not one of its aliases.
        for (const LanguageColumn& column : _languages) {
            if (column.language == *language) {
                _default = *language;
            }
        }
        if (!_default) {
            _errors.push_back(_options.source + ": the default language " + Platform::ToString(*language) +
                              " has no column");
        }
    } else {
        _errors.push_back(_options.source + ": the default language '" + _options.defaultLanguage +
                          "' is not a language name");
    }
}

std::string TranslationTable::Where(int row, int column) const {
    const auto& lines = _reader.RecordLines();
    // Messages use the reader's line for the record, which can differ from the row index; row + 1
    // is the fallback when the reader has no entry.
    int line = row < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(row)] : row + 1;
    std::string where =
        _options.source + ": row " + std::to_string(line) + ", column " + std::to_string(column + 1);
    if (column > 0 && column - 1 < static_cast<int>(_headers.size()) && !_headers[column - 1].empty()) {
        where += " (" + _headers[static_cast<std::size_t>(column - 1)] + ")";
    }
    return where;
}

void TranslationTable::Error(int row, int column, const std::string& text) {
    _errors.push_back(Where(row, column) + ": " + text);
}

// Unlike errors, warnings don't keep Write from producing files.
void TranslationTable::Warning(int row, int column, const std::string& text) {
    _warnings.push_back(Where(row, column) + ": " + text);
}

// Has no extension because the index refers to assets by this path; Write adds ".json" for the
// file. Duplicate languages were refused earlier, so columns don't compete for a path.
std::string TranslationTable::AssetPath(SystemLanguage language) const {
    return _options.folder + "/" + Platform::ToString(language);
}

// Returns an empty list and touches nothing when there are errors. The index goes last, so an
// exception on a language file leaves the old index standing, though language files already
// replaced stay replaced.
std::vector<std::filesystem::path> TranslationTable::Write(const std::filesystem::path& assetsFolder) {
    std::vector<std::filesystem::path> written;
    if (!_errors.empty()) {
        return written;
    }
    // Created as an array explicitly, since a default json value is null and would be written that
    // way if nothing were added.
    nlohmann::ordered_json paths = nlohmann::ordered_json::array();
    for (const LanguageColumn& column : _languages) {
        nlohmann::ordered_json aliases = nlohmann::ordered_json::array();
        for (SystemLanguage alias : column.aliases) {
            aliases.push_back(Platform::ToString(alias));
        }
        nlohmann::ordered_json translations = nlohmann::ordered_json::array();
        for (const auto& [key, value] : column.translations) {
            // A braced list of pairs that each start with a string becomes an object, so this
            // appends one object with two members.
            translations.push_back({{"key", key}, {"value", value}});
        }
        // An absent or blank @icon is written as null, whereas absent sprites give an empty array.
        nlohmann::ordered_json asset{{"type", "DataLanguageTranslation"},
                                     {"fields",
                                      {{"icon", column.icon.empty() ? nlohmann::ordered_json(nullptr)
                                                                    : nlohmann::ordered_json(column.icon)},
                                       {"language", Platform::ToString(column.language)},
                                       {"aliases", aliases},
                                       {"translations", translations},
                                       {"sprites", column.sprites}}}};
        std::string path = AssetPath(column.language);
        std::filesystem::path file = assetsFolder / (path + ".json");
        WriteFile(file, asset);
        written.push_back(file);
        paths.push_back(path);
    }
    nlohmann::ordered_json spreadsheets = nlohmann::ordered_json::array();
    if (!_options.sheetTable.empty()) {
        spreadsheets.push_back({{"_grid", _options.sheetGrid}, {"_table", _options.sheetTable}});
    }
    nlohmann::ordered_json config{
        {"type", "DataLocalization"},
        {"fields",
         {{"default", AssetPath(*_default)}, {"translations", paths}, {"spreadsheets", spreadsheets}}}};
    std::filesystem::path file = assetsFolder / "Localization.json";
    WriteFile(file, config);
    written.push_back(file);
    return written;
}

} // namespace Tools
