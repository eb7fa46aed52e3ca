#pragma once
// One sheet of a document of the online spreadsheet service, and its download as comma-separated text.
// The service's address is a setting (SetServiceAddress); the document and sheet identifiers are stored.

#include "framework/core/AsyncResult.h"
#include "framework/core/Csv/Spreadsheet.h"
#include "platform/Fields.h"

#include <memory>
#include <string>
#include <string_view>

namespace Tarvo::Csv {

class WebSpreadsheet {
public:
    WebSpreadsheet() = default;
    // From the address of a sheet in the service's browser view: Url() + document + "/...gid=" + sheet.
    explicit WebSpreadsheet(std::string_view address);

    // The service's secure web address, such as "https://host"; without it nothing can be fetched.
    static void SetServiceAddress(std::string address);
    [[nodiscard]] static const std::string& ServiceAddress();
    // The document address prefix: the service's address followed by /spreadsheets/d/.
    [[nodiscard]] static std::string Url();

    [[nodiscard]] const std::string& Table() const noexcept { return _table; }
    [[nodiscard]] const std::string& Grid() const noexcept { return _grid; }

    // A fresh random query value keeps caches from answering with an older export.
    [[nodiscard]] std::string ExportToCvsUrl() const;
    // Downloads the sheet over the frames (a routine of the frame loop) and parses it. Fails with the
    // request's error text when the download fails.
    [[nodiscard]] std::shared_ptr<AsyncResult<Spreadsheet>> LoadAsync() const;

    void VisitFields(Platform::FieldVisitor& v) {
        Platform::Field(v, "_grid", _grid);
        Platform::Field(v, "_table", _table);
    }

private:
    std::string _grid;
    std::string _table;
};

} // namespace Tarvo::Csv
