// Web requests of the browser build go through the page's fetch (library_browser.js): the browser follows
// redirects, checks certificates and applies its cross-origin rules, and reports each outcome between two
// frames, so that a routine polling IsDone() sees it at its next frame as on the desktop.

#include "platform/WebRequest.h"

#include "platform/web/BrowserPage.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <map>

namespace Platform {

struct WebRequestAccess {
    static void Done(WebRequest& request, int status, const char* statusLine, const char* body,
                     int bodyLength, const char* error) {
        request._responseCode = status;
        request._statusLine = statusLine;
        if (body != nullptr && bodyLength > 0) {
            request._text.assign(body, static_cast<std::size_t>(bodyLength));
        }
        request._error = error;
        request.Finish(status);
    }
    static int Id(const WebRequest& request) {
        return static_cast<int>(reinterpret_cast<std::intptr_t>(request._easy));
    }
};

namespace {

struct Transfers {
    int nextId = 1;
    std::map<int, WebRequest*> running;
};

Transfers& S() {
    static Transfers transfers;
    return transfers;
}

bool IsWebAddress(const std::string& url) {
    return url.starts_with("https://") || url.starts_with("http://");
}

} // namespace

WebRequest::WebRequest(Key, std::string url) : _url(std::move(url)) {}

void WebRequest::StartTransfer() {
    if (!IsWebAddress(_url)) {
        _result = Result::ConnectionError;
        _error = "Only http and https addresses are fetched";
        return;
    }
    Transfers& s = S();
    const int id = s.nextId++;
    _easy = reinterpret_cast<void*>(static_cast<std::intptr_t>(id));
    s.running[id] = this;
    tarvo_fetch_start(id, _url.c_str(), _timeoutSeconds);
}

// The browser delivers the outcomes by itself.
void WebRequest::PollAll() {}

// The page has filled in what the browser said; status 0 means that no answer came.
void WebRequest::Finish(int status) {
    if (!_error.empty()) {
        _result = status != 0 ? Result::DataProcessingError : Result::ConnectionError;
    } else {
        TakeAnswer(status);
    }
    Release();
}

void WebRequest::Release() noexcept {
    if (_easy == nullptr) {
        return;
    }
    const int id = WebRequestAccess::Id(*this);
    _easy = nullptr;
    S().running.erase(id);
    if (_result == Result::InProgress) {
        tarvo_fetch_cancel(id);
        _result = Result::ConnectionError;
        _error = "The request was aborted";
    }
}

} // namespace Platform

extern "C" {

// error is empty when an answer was read; status is 0 when none came (no connection, refused by the
// browser's rules, timed out).
EMSCRIPTEN_KEEPALIVE void tarvo_fetch_done(int id, int status, const char* statusLine, const char* body,
                                           int bodyLength, const char* error) {
    auto& running = Platform::S().running;
    auto it = running.find(id);
    if (it == running.end()) {
        return; // released meanwhile
    }
    Platform::WebRequestAccess::Done(*it->second, status, statusLine, body, bodyLength, error);
}
}
