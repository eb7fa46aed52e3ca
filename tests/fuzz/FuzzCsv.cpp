// The CSV reader: any text gives a rectangular table whose rows match the record lines, never a crash.
#include "framework/core/Csv/CsvReader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Tarvo::Csv::CsvReader reader(text);
    const auto rows = reader.RowCount();
    if (reader.RecordLines().size() != rows) {
        std::abort();
    }
    int previous = 0;
    for (int line : reader.RecordLines()) {
        if (line <= previous) {
            std::abort();
        }
        previous = line;
    }
    for (const auto& column : *reader.Data()) {
        if (column.size() != rows) {
            std::abort();
        }
    }
    return 0;
}
