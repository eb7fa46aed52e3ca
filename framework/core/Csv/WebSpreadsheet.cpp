/*
 * Downloads one sheet as CSV and delivers it as a Spreadsheet through a shared AsyncResult.
 * LoadAsync builds the export address and starts the Load routine, which waits frame by frame and
 * then stores either the parsed table or an exception. The service address is one process-wide
 * setting that both parsing and building addresses use, so it has to be set before either.
 */
#include "framework/core/Csv/WebSpreadsheet.h"

#include "framework/core/Loop.h"
#include "platform/NumberText.h"
#include "platform/Random.h"
#include "platform/Statics.h"
#include "platform/WebRequest.h"

#include <stdexcept>

namespace Tarvo::Csv {

using Platform::WebRequest;

namespace {

std::string& Address() {
    static Platform::ProcessWide<std::string> address;
    return address.Get();
}

Platform::Routine Load(std::unique_ptr<WebRequest> request,
                       std::shared_ptr<AsyncResult<Spreadsheet>> result) {
    request->Send();
    while (!request->IsDone()) {
        co_await Platform::WaitForNextFrame{};
    }
    // Everything thrown here, by a failed request or by parsing, ends up in the result, so a
    // waiting caller learns of it.
    try {
        switch (request->GetResult()) {
        case WebRequest::Result::Success: {
            CsvReader reader(request->Text());
            result->SetValue(Spreadsheet(reader));
            break;
        }
        case WebRequest::Result::ConnectionError:
        case WebRequest::Result::ProtocolError:
        case WebRequest::Result::DataProcessingError:
            throw std::runtime_error(request->Error());
        default:
            throw std::out_of_range("Unexpected result of the spreadsheet request");
        }
    } catch (...) {
        result->SetException(std::current_exception());
    }
    // Frees the request now, whenever the coroutine frame itself is destroyed.
    request.reset();
}

} // namespace

WebSpreadsheet::WebSpreadsheet(std::string_view address) {
    // The prefix is cut off by length, not compared; the min keeps substr from throwing on a
    // shorter address. A remainder of "abc/edit#gid=7" gives table "abc" and grid "7".
    std::string_view rest = address.substr(std::min(Url().size(), address.size()));
    _table = std::string(rest.substr(0, rest.find('/')));
    if (auto gid = address.find("gid="); gid != std::string_view::npos) {
        _grid = std::string(address.substr(gid + 4));
    }
}

void WebSpreadsheet::SetServiceAddress(std::string address) {
    // Url adds its own slash, so trailing ones are removed to avoid doubling it.
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    Address() = std::move(address);
}

const std::string& WebSpreadsheet::ServiceAddress() {
    return Address();
}

std::string WebSpreadsheet::Url() {
    return Address() + "/spreadsheets/d/";
}

std::string WebSpreadsheet::ExportToCvsUrl() const {
    char number[32];
    std::string random(number,
                       Platform::FormatNumber(number, number + sizeof number, Platform::Random::Value()));
    return Url() + _table + "/export?format=csv&gid=" + _grid + "&rand=" + random;
}

std::shared_ptr<AsyncResult<Spreadsheet>> WebSpreadsheet::LoadAsync() const {
    auto result = std::make_shared<AsyncResult<Spreadsheet>>();
    // The routine owns the request and shares the result, so this WebSpreadsheet may be gone
    // before the download ends.
    Loop::StartRoutine(Load(WebRequest::Get(ExportToCvsUrl()), result));
    return result;
}

} // namespace Tarvo::Csv
