// tarvo-translations: writes the game's language assets and its "Localization" configuration from a
// translation table, read from a CSV file or fetched from a sheet of the spreadsheet service.

#include "framework/core/Csv/WebSpreadsheet.h"
#include "framework/core/Loop.h"
#include "platform/Application.h"
#include "platform/Console.h"
#include "tools/translations/TranslationTable.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

// Either source ends as one CSV text in memory, so parsing, checking and writing are the same for
// a file and a sheet. The options are read first, then the text is loaded, parsed and checked, and
// assets are written once the table reports no errors. The sheet path alone starts a headless
// application, whose frames are run until the download is done. Exit code 2 means a wrong command
// line, 1 a failed load, check or write, and 0 success or a request for help.
constexpr const char* kUsage =
    "usage: tarvo-translations (--csv FILE | --sheet ADDRESS --service URL) --out ASSETS_DIR\n"
    "                          [--default LANGUAGE] [--folder NAME] [--allow-missing]\n"
    "  --csv FILE        the translation table as comma-separated text\n"
    "  --sheet ADDRESS   the address of the sheet in the spreadsheet service's browser view\n"
    "  --service URL     the spreadsheet service's secure web address\n"
    "  --out DIR         the assets folder to write Localization.json and the language assets into\n"
    "  --default NAME    the language used when the player's has no asset (default: the first column)\n"
    "  --folder NAME     the folder of the language assets inside the assets folder (default: Languages)\n"
    "  --allow-missing   a missing text is a warning instead of an error\n";

// Opened in binary so that line ends reach the CSV reader unchanged. An empty file still gives
// true with an empty text: inserting zero characters marks the local stream as failed, but its
// string is simply empty.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return true;
}

// Downloads the sheet over headless frames; false with the error printed when it fails.
bool FetchSheet(const Tarvo::Csv::WebSpreadsheet& sheet, std::string& text, std::string& error) {
    Platform::Options options;
    options.headless = true;
    Platform::Application app(options);
    Tarvo::Loop::Initialize();
    auto result = sheet.LoadAsync();
    // The request is waited for by running frames on this thread. Each pass advances the
    // application by a fixed 1/60 second, while the sleep of at least 5 ms keeps the loop from
    // spinning.
    while (!result->IsDone()) {
        app.RunFrame(1.0 / 60.0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Checked before Value() is used; on failure the caller's text stays untouched and just the
    // error is filled in.
    if (result->IsFaulted()) {
        error = result->ErrorMessage();
        return false;
    }
    // Written out again as CSV, the sheet goes through the same reader and checks as a file; its rows are
    // then counted without the empty ones that the download's reader dropped.
    text.clear();
    const Tarvo::Csv::Spreadsheet& table = result->Value();
    for (int r = 0; r < table.RowCount(); ++r) {
        for (int c = 0; c < table.ColumnCount(); ++c) {
            std::string cell = table(c, r);
            std::string quoted = "\"";
            for (char ch : cell) {
                // A quote inside a cell is doubled, as CSV requires: the cell a"b is written as
                // "a""b". Quoting each cell, even a plain one, keeps commas and line breaks in a
                // text from splitting it into further cells or rows.
                quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
            }
            text += (c > 0 ? "," : "") + quoted + "\"";
        }
        text += "\n";
    }
    return true;
}

// Texts of the table, the command line and the network are shown with their control characters escaped,
// as the game's log shows them: a cell must not rewrite the terminal it is reported to.
std::string Shown(std::string_view text) {
    return Platform::EscapeForLog(text);
}

} // namespace

int main(int argc, char** argv) {
    std::string csv;
    std::string sheetAddress;
    std::string service;
    std::string out;
    Tools::TranslationOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the argument after the option and moves i on to it, so the loop does not read the
        // value as an option. When an option is repeated, the last value wins.
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tarvo-translations: %s needs a value\n%s", Shown(arg).c_str(), kUsage);
                // A return here would leave just the lambda, so the program is ended directly.
                std::exit(2);
            }
            into = argv[++i];
        };
        if (arg == "--csv") {
            value(csv);
        } else if (arg == "--sheet") {
            value(sheetAddress);
        } else if (arg == "--service") {
            value(service);
        } else if (arg == "--out") {
            value(out);
        } else if (arg == "--default") {
            value(options.defaultLanguage);
        } else if (arg == "--folder") {
            value(options.folder);
        } else if (arg == "--allow-missing") {
            options.allowMissing = true;
        } else if (arg == "--help") {
            std::printf("%s", kUsage);
            return 0;
        } else {
            std::fprintf(stderr, "tarvo-translations: unknown option %s\n%s", Shown(arg).c_str(), kUsage);
            return 2;
        }
    }
    // The comparison is true when both sources or neither are given, so exactly one of --csv and
    // --sheet passes. --service is required with --sheet alone.
    if (out.empty() || csv.empty() == sheetAddress.empty() || (!sheetAddress.empty() && service.empty())) {
        std::fprintf(stderr, "%s", kUsage);
        return 2;
    }

    std::string text;
    if (!csv.empty()) {
        options.source = csv;
        if (!ReadFile(csv, text)) {
            std::fprintf(stderr, "tarvo-translations: cannot read %s\n", Shown(csv).c_str());
            return 1;
        }
    } else {
        // Set before the sheet is built and before Url() is read for the prefix check, so that the
        // address is compared with the service named on the command line.
        Tarvo::Csv::WebSpreadsheet::SetServiceAddress(service);
        Tarvo::Csv::WebSpreadsheet sheet(sheetAddress);
        if (!sheetAddress.starts_with(Tarvo::Csv::WebSpreadsheet::Url()) || sheet.Table().empty()) {
            std::fprintf(stderr, "tarvo-translations: %s is not a sheet address of %s\n",
                         Shown(sheetAddress).c_str(), Tarvo::Csv::WebSpreadsheet::Url().c_str());
            return 1;
        }
        options.source = "sheet " + sheet.Table() + " (gid " + sheet.Grid() + ")";
        options.sheetTable = sheet.Table();
        options.sheetGrid = sheet.Grid();
        std::string error;
        if (!FetchSheet(sheet, text, error)) {
            std::fprintf(stderr, "tarvo-translations: cannot fetch %s: %s\n", Shown(options.source).c_str(),
                         Shown(error).c_str());
            return 1;
        }
    }

    Tarvo::Csv::CsvReader reader(text);
    // The table keeps a reference to the reader, not a copy, so the reader must be declared first
    // and outlive it.
    Tools::TranslationTable table(reader, options);
    for (const std::string& warning : table.Warnings()) {
        std::fprintf(stderr, "warning: %s\n", Shown(warning).c_str());
    }
    for (const std::string& error : table.Errors()) {
        std::fprintf(stderr, "error: %s\n", Shown(error).c_str());
    }
    // Warnings alone do not stop the run; a single error does.
    if (!table.Errors().empty()) {
        const std::size_t errors = table.Errors().size();
        std::fprintf(stderr, "tarvo-translations: nothing written (%zu error%s)\n", errors,
                     errors == 1 ? "" : "s");
        return 1;
    }
    try {
        // The paths are printed after Write has returned, so no "wrote" line appears when it
        // throws.
        for (const auto& file : table.Write(out)) {
            std::printf("wrote %s\n", file.string().c_str());
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarvo-translations: %s\n", Shown(e.what()).c_str());
        return 1;
    }
    return 0;
}
