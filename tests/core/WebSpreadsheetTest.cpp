/*
 * Tests the download of a sheet as CSV, from building the export address to the parsed table or
 * the error. A loopback server answers the requests, and the result completes only while
 * application frames are run, so each download test starts the load, pumps frames and then looks
 * at the result. The service address is set through a static function, so every test sets its own
 * before it builds a URL.
 */
#include "framework/core/Csv/WebSpreadsheet.h"
#include "framework/core/Loop.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

using Tarvo::Csv::Spreadsheet;
using Tarvo::Csv::WebSpreadsheet;
using TestSupport::LoopbackHttpServer;

namespace {

class WebSpreadsheetTest : public testing::Test {
protected:
    WebSpreadsheetTest() { Tarvo::Loop::Initialize(); }

    // Runs frames until the download is over, within a bound of real time.
    void RunUntilDone(Tarvo::AsyncResult<Spreadsheet>& result) {
        // At 2 ms of sleep a pass, 3000 passes wait at least 6 seconds before giving up; the sleep
        // leaves real time for the transfer.
        for (int i = 0; i < 3000 && !result.IsDone(); ++i) {
            app.RunFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(result.IsDone());
    }

    // Order matters: the application takes its options from this folder's path, so the folder must
    // be built before it and, as members are destroyed in reverse, removed after it.
    TestSupport::TempDir dir;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    LoopbackHttpServer server;
};

TEST_F(WebSpreadsheetTest, AddressGivesDocumentAndSheet) {
    // The trailing slash must not be doubled when the path is appended.
    WebSpreadsheet::SetServiceAddress("https://sheets.example/");
    EXPECT_EQ(WebSpreadsheet::Url(), "https://sheets.example/spreadsheets/d/");
    WebSpreadsheet sheet(WebSpreadsheet::Url() + "1AbC_dEf/edit#gid=123");
    EXPECT_EQ(sheet.Table(), "1AbC_dEf");
    EXPECT_EQ(sheet.Grid(), "123");
    std::string exportUrl = sheet.ExportToCvsUrl();
    // Only the beginning is compared because the value after "rand=" changes with each call.
    EXPECT_TRUE(exportUrl.starts_with(
        "https://sheets.example/spreadsheets/d/1AbC_dEf/export?format=csv&gid=123&rand="))
        << exportUrl;
    EXPECT_NE(exportUrl, sheet.ExportToCvsUrl()) << "every export address differs, so no cache answers";
}

TEST_F(WebSpreadsheetTest, DownloadsAndParsesASheet) {
    WebSpreadsheet::SetServiceAddress(server.BaseUrl());
    // The route is given without a query, although the request carries format, gid and rand.
    server.Route("/spreadsheets/d/doc42/export",
                 {200, "OK", "key,English,German\r\nplay,Play,\"Spielen\"\r\n"});
    WebSpreadsheet sheet(WebSpreadsheet::Url() + "doc42/edit#gid=7");
    auto result = sheet.LoadAsync();
    EXPECT_FALSE(result->IsDone()) << "nothing blocks: the download goes on over the frames";
    RunUntilDone(*result);
    ASSERT_FALSE(result->IsFaulted()) << result->ErrorMessage();
    Spreadsheet& table = result->Value();
    // The column comes first and the row key second; the quotes around the field are gone after
    // parsing.
    EXPECT_EQ(table("German", "play"), "Spielen");
    EXPECT_EQ(table.Columns, (std::vector<std::string>{"key", "English", "German"}));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests[0].starts_with("/spreadsheets/d/doc42/export?format=csv&gid=7&rand="))
        << requests[0];
}

TEST_F(WebSpreadsheetTest, NotFoundEndsWithTheStatusText) {
    WebSpreadsheet::SetServiceAddress(server.BaseUrl());
    // The spreadsheet is a temporary that is gone after this statement, so the running download
    // must not depend on it.
    auto result = WebSpreadsheet(WebSpreadsheet::Url() + "missing/edit#gid=0").LoadAsync();
    RunUntilDone(*result);
    ASSERT_TRUE(result->IsFaulted());
    EXPECT_EQ(result->ErrorMessage(), "HTTP/1.1 404 Not Found");
    // Asking a failed result for its value throws instead of giving an empty table.
    EXPECT_THROW((void)result->Value(), std::runtime_error);
}

TEST_F(WebSpreadsheetTest, RefusedConnectionEndsWithTheTransferError) {
    WebSpreadsheet::SetServiceAddress("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()));
    auto result = WebSpreadsheet(WebSpreadsheet::Url() + "doc/edit#gid=0").LoadAsync();
    RunUntilDone(*result);
    ASSERT_TRUE(result->IsFaulted());
    // Leaving out the first letter accepts both "Connect" and "connect" in the transfer library's
    // wording.
    EXPECT_NE(result->ErrorMessage().find("onnect"), std::string::npos) << result->ErrorMessage();
}

} // namespace
