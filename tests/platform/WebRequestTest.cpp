/*
 * Sends HTTP requests to a server on the local machine and checks the result, body and error that
 * each one ends with. A request moves on only while the application runs frames, so every test
 * sends it, pumps frames through RunUntilDone and then reads the outcome.
 */
#include "platform/WebRequest.h"
#include "platform/Application.h"

#include "support/LoopbackHttpServer.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using Platform::WebRequest;
using TestSupport::LoopbackHttpServer;

namespace {

class WebRequestTest : public testing::Test {
protected:
    // Frames alone would spin faster than the server can answer, so each one is followed by a
    // short real sleep. The 10 s limit turns a hang into a failure. A failed ASSERT leaves just
    // this helper, and the calling test goes on.
    void RunUntilDone(const WebRequest& request) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!request.IsDone() && std::chrono::steady_clock::now() < deadline) {
            app.RunFrame(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(request.IsDone());
    }

    // The order matters: the application is built from the directory's path, and members are
    // destroyed in reverse, so the directory goes last.
    TestSupport::TempDir dir;
    Platform::Application app{TestSupport::HeadlessOptions(dir.Path())};
    LoopbackHttpServer server;
};

TEST_F(WebRequestTest, AdvancesWithTheFramesAndReturnsTheBody) {
    server.Route("/hello", {200, "OK", "hello there"});
    // The route is registered without the query, so the server has to match on the path alone.
    auto request = WebRequest::Get(server.BaseUrl() + "/hello?x=1");
    request->Send();
    EXPECT_FALSE(request->IsDone());
    RunUntilDone(*request);
    EXPECT_EQ(request->GetResult(), WebRequest::Result::Success);
    EXPECT_EQ(request->Text(), "hello there");
    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_TRUE(request->Error().empty());
}

TEST_F(WebRequestTest, ServerErrorIsAProtocolErrorWithTheStatusLine) {
    server.Route("/broken", {500, "Internal Server Error", "it broke"});
    auto request = WebRequest::Get(server.BaseUrl() + "/broken");
    request->Send();
    RunUntilDone(*request);
    EXPECT_EQ(request->GetResult(), WebRequest::Result::ProtocolError);
    EXPECT_EQ(request->Error(), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(request->Text(), "it broke");
}

TEST_F(WebRequestTest, SilentServerTimesOut) {
    // The last field makes the server accept the request without answering, so only the timeout
    // can end it.
    server.Route("/slow", {200, "OK", "", true});
    auto request = WebRequest::Get(server.BaseUrl() + "/slow");
    request->SetTimeout(0.3);
    request->Send();
    RunUntilDone(*request);
    EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
    EXPECT_NE(request->Error().find("timed out"), std::string::npos) << request->Error();
}

TEST_F(WebRequestTest, OnlyWebAddressesAreFetched) {
    auto request = WebRequest::Get("file:///etc/hostname");
    request->Send();
    RunUntilDone(*request);
    EXPECT_EQ(request->GetResult(), WebRequest::Result::ConnectionError);
    EXPECT_FALSE(request->Error().empty());
}

TEST_F(WebRequestTest, DroppingARunningRequestReleasesIt) {
    server.Route("/slow", {200, "OK", "", true});
    {
        // The request goes out of scope while still waiting. The frames after it must cope with
        // that, and a new request must still run to its end.
        auto request = WebRequest::Get(server.BaseUrl() + "/slow");
        request->Send();
        app.RunFrames(3);
    }
    app.RunFrames(3);
    auto next = WebRequest::Get("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::UnusedPort()) + "/");
    next->Send();
    RunUntilDone(*next);
    EXPECT_EQ(next->GetResult(), WebRequest::Result::ConnectionError);
}

} // namespace
