#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for tests of web requests. It answers from a table of paths on a
// thread of its own, one connection at a time, and stops when destroyed.

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace TestSupport {

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string reason = "OK";
        std::string body;
        // Accept the connection and never answer (for time-outs).
        bool stall = false;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Paths are matched without the query; unknown paths get 404 Not Found.
    void Route(const std::string& path, Response response);
    [[nodiscard]] int Port() const noexcept { return _port; }
    [[nodiscard]] std::string BaseUrl() const;
    // The request targets received so far (path and query).
    [[nodiscard]] std::vector<std::string> Requests() const;

    // A port on which nothing listens.
    [[nodiscard]] static int UnusedPort();

private:
    void Serve();
    void Answer(int client);

    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stop{false};
    mutable std::mutex _mutex;
    std::map<std::string, Response> _routes;
    std::vector<std::string> _requests;
    std::vector<int> _stalled;
    std::thread _thread;
};

} // namespace TestSupport
