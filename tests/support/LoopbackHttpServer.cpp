/*
 * Serves prepared HTTP answers from a background thread. The constructor binds a port chosen by
 * the system, listens, and only then starts the thread, which accepts a connection in Serve and
 * handles it to the end in Answer. Routes and recorded targets are shared with the test's thread
 * under one mutex. The stalled sockets need no lock: the server thread alone touches them until
 * the destructor has joined it.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace TestSupport {

namespace {

int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        throw std::runtime_error("socket failed");
    }
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, so servers in parallel test runs do not collide;
    // getsockname below tells which one it was.
    address.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        throw std::runtime_error("bind failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer() {
    _listener = BindLoopback(_port);
    if (::listen(_listener, 8) != 0) {
        ::close(_listener);
        throw std::runtime_error("listen failed");
    }
    _thread = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    // The thread must have ended before the sockets are closed, since it still polls the listener
    // and may add to the stalled ones.
    _stop = true;
    _thread.join();
    for (int fd : _stalled) {
        ::close(fd);
    }
    ::close(_listener);
}

void LoopbackHttpServer::Route(const std::string& path, Response response) {
    std::lock_guard lock(_mutex);
    _routes[path] = std::move(response);
}

std::string LoopbackHttpServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(_port);
}

std::vector<std::string> LoopbackHttpServer::Requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

int LoopbackHttpServer::UnusedPort() {
    int port = 0;
    // The socket is bound to learn a free port number and closed without ever listening.
    int fd = BindLoopback(port);
    ::close(fd);
    return port;
}

void LoopbackHttpServer::Serve() {
    // Bounded: a test that forgets the server still ends it within a minute.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!_stop && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{_listener, POLLIN, 0};
        // The short wait lets the loop notice the stop flag within about 20 ms when no client
        // comes; a bare accept would block the join.
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        int client = ::accept(_listener, nullptr, nullptr);
        if (client >= 0) {
            Answer(client);
        }
    }
}

void LoopbackHttpServer::Answer(int client) {
    std::string request;
    char buffer[4096];
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{client, POLLIN, 0};
        if (::poll(&waiting, 1, 20) <= 0) {
            continue;
        }
        ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        request.append(buffer, static_cast<std::size_t>(got));
    }
    // "GET /path?query HTTP/1.1"
    std::string target;
    if (auto space = request.find(' '); space != std::string::npos) {
        // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so 6 characters from 4 on give
        // "/a?x=1". The route lookup below cuts that to "/a". A request without a space is
        // recorded as an empty target.
        target = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    }
    // Stays as it is when no route matches. A matching route is copied under the lock, so sending
    // needs no lock.
    Response response{404, "Not Found", "no such sheet", false};
    {
        std::lock_guard lock(_mutex);
        _requests.push_back(target);
        if (auto found = _routes.find(target.substr(0, target.find('?'))); found != _routes.end()) {
            response = found->second;
        }
    }
    if (response.stall) {
        // Kept open so that the client runs into its own time-out instead of seeing a closed
        // connection.
        _stalled.push_back(client);
        return;
    }
    std::string answer = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason +
                         "\r\nContent-Type: text/csv; charset=utf-8\r\nContent-Length: " +
                         std::to_string(response.body.size()) + "\r\nConnection: close\r\n\r\n" +
                         response.body;
    std::size_t sent = 0;
    while (sent < answer.size()) {
        // One send may take only part of the answer. MSG_NOSIGNAL turns a client that has hung up
        // into an error here instead of a SIGPIPE that would end the test process.
        ssize_t n = ::send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    ::close(client);
}

} // namespace TestSupport
