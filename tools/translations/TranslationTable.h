#pragma once
// Turns a translation table (one row per key, one column per language) into the language assets and the
// "Localization" configuration asset of the game.
//
// Row 1 holds the column headers: any text above the keys, then the name of a system language per column
// ("English", "German"; letter case is ignored). Rows whose key starts with "@" say something about the
// languages instead of giving a text:
//   @aliases   further languages that a column serves when they have no column of their own ("Portuguese")
//   @icon      the asset path of the language's icon sprite
//   @sprites   the asset paths of the language's localised sprites
// Lists in a cell are separated by commas, semicolons or spaces. Every other row is a key and its texts.

#include "framework/core/Csv/CsvReader.h"
#include "platform/SystemLanguage.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Tools {

struct LanguageColumn {
    Platform::SystemLanguage language = Platform::SystemLanguage::Unknown;
    std::vector<Platform::SystemLanguage> aliases;
    std::string icon;
    std::vector<std::string> sprites;
    std::vector<std::pair<std::string, std::string>> translations;
};

struct TranslationOptions {
    // Where the table came from, at the start of every message.
    std::string source = "table";
    // Empty: the first language column.
    std::string defaultLanguage;
    // A missing text is a warning (the key is left out of that language) instead of an error.
    bool allowMissing = false;
    // The folder of the language assets inside the assets folder.
    std::string folder = "Languages";
    // The spreadsheet the table was fetched from, recorded in the configuration; empty when none.
    std::string sheetTable;
    std::string sheetGrid;
};

class TranslationTable {
public:
    // Reads the table; Errors() tells whether it can be written.
    TranslationTable(const Tarvo::Csv::CsvReader& reader, TranslationOptions options);

    [[nodiscard]] const std::vector<std::string>& Errors() const noexcept { return _errors; }
    [[nodiscard]] const std::vector<std::string>& Warnings() const noexcept { return _warnings; }
    [[nodiscard]] const std::vector<LanguageColumn>& Languages() const noexcept { return _languages; }

    // The asset path of a language's asset ("Languages/German").
    [[nodiscard]] std::string AssetPath(Platform::SystemLanguage language) const;
    // Writes Localization.json and one file per language below the assets folder; returns the files
    // written. Nothing is written when the table has errors.
    std::vector<std::filesystem::path> Write(const std::filesystem::path& assetsFolder);

private:
    void Error(int row, int column, const std::string& text);
    void Warning(int row, int column, const std::string& text);
    [[nodiscard]] std::string Where(int row, int column) const;

    TranslationOptions _options;
    const Tarvo::Csv::CsvReader& _reader;
    std::vector<LanguageColumn> _languages;
    std::vector<std::string> _headers;
    std::optional<Platform::SystemLanguage> _default;
    std::vector<std::string> _errors;
    std::vector<std::string> _warnings;
};

} // namespace Tools
