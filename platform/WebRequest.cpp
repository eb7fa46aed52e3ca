/*
 * Drives GET transfers on libcurl's multi interface without blocking and turns each outcome into a
 * result, a body and an error text. StartTransfer sets up an easy handle that carries a pointer to
 * its request, adds it to the shared multi handle and hooks PollStage into the current
 * application's frame. PollAll lets curl move data, which calls OnBody and OnHeader, then passes
 * each completed transfer to Finish. Finish sets the result and calls Release, which detaches and
 * frees the handle. The request must stay at one address while its transfer runs, since curl holds
 * pointers to it.
 */
#include "platform/WebRequest.h"

#include "platform/Application.h"
#include "platform/Statics.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace Platform {

struct WebRequestAccess {
    static void Finish(WebRequest& request, CURLcode code) { request.Finish(code); }
    static CURL* Easy(const WebRequest& request) { return static_cast<CURL*>(request._easy); }
};

namespace {

// Add and Remove both bind this one function, so the delegate given to Remove matches the one that
// was added.
void PollStage() {
    WebRequest::PollAll();
}

struct Transfers {
    CURLM* multi = nullptr;
    std::vector<WebRequest*> running;
    const Application* subscribed = nullptr;

    Transfers() {
        static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (curlReady) {
            multi = curl_multi_init();
        }
    }
    ~Transfers() {
        // The application may already be gone, so the stored pointer is only compared with the
        // current one and never dereferenced.
        if (subscribed != nullptr && Application::Exists() && &Application::Current() == subscribed) {
            Application::Current()
                .Stage(FrameStage::PlatformEvents)
                .Remove(Delegate<void()>::Bind<&PollStage>());
        }
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
        }
    }
};

Transfers& S() {
    static ProcessWide<Transfers> state;
    return state.Get();
}

// Subscribes once per application: a second request under the same one finds its pointer stored
// and adds nothing. With no application, transfers advance only when PollAll is called directly.
void SubscribeToFrames(Transfers& s) {
    if (!Application::Exists()) {
        return;
    }
    Application& app = Application::Current();
    if (s.subscribed == &app) {
        return;
    }
    app.Stage(FrameStage::PlatformEvents).Add(Delegate<void()>::Bind<&PollStage>());
    s.subscribed = &app;
}

} // namespace

WebRequest::WebRequest(Key, std::string url)
    : _url(std::move(url)), _errorBuffer(std::make_unique<char[]>(CURL_ERROR_SIZE)) {
    // Finish takes an empty buffer to mean that curl left no message of its own, so it must start
    // out terminated.
    _errorBuffer[0] = '\0';
}

void WebRequest::StartTransfer() {
    Transfers& s = S();
    // A failed library start leaves multi null, so both kinds of failure end in the branch below.
    CURL* easy = s.multi != nullptr ? curl_easy_init() : nullptr;
    if (easy == nullptr) {
        _result = Result::ConnectionError;
        _error = "The web transfer library could not be started";
        return;
    }
    _easy = easy;
    curl_easy_setopt(easy, CURLOPT_URL, _url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A ninth redirect ends the transfer with an error, which Finish reports as a ConnectionError.
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for its time-outs, as these would affect the whole process.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // The time-out is read here, so SetTimeout has to come before Send. The default of 30.0
    // seconds becomes 30000 ms.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(_timeoutSeconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, _errorBuffer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    // PollAll gets the request back from the finished handle through this pointer.
    curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
    if (CURLMcode code = curl_multi_add_handle(s.multi, easy); code != CURLM_OK) {
        _result = Result::ConnectionError;
        _error = curl_multi_strerror(code);
        // The result is set before this call; otherwise Release would find the request in progress
        // and overwrite the error with its abort message.
        Release();
        return;
    }
    s.running.push_back(this);
    SubscribeToFrames(s);
}

void WebRequest::PollAll() {
    Transfers& s = S();
    if (s.multi == nullptr || s.running.empty()) {
        return;
    }
    int stillRunning = 0;
    curl_multi_perform(s.multi, &stillRunning);
    int queued = 0;
    // One perform can complete several transfers, so the queue is drained. The loop walks curl's
    // messages and not s.running, from which Finish erases the request.
    while (CURLMsg* message = curl_multi_info_read(s.multi, &queued)) {
        if (message->msg != CURLMSG_DONE) {
            continue;
        }
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        CURLcode code = message->data.result;
        if (auto* request = static_cast<WebRequest*>(owner)) {
            // Finish releases the handle, which invalidates the message: read it first.
            WebRequestAccess::Finish(*request, code);
        }
    }
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    // An exception must not pass through curl's C code, so a failed allocation becomes a short
    // count.
    try {
        request->_text.append(data, size * count);
    } catch (...) {
        return 0; // ends the transfer with a write error
    }
    return size * count;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    std::string_view line(data, size * count);
    // Every response of a redirect chain starts with its status line; the last one counts.
    if (line.starts_with("HTTP/")) {
        // "HTTP/1.1 404 Not Found\r\n" is kept without its line end, ready for TakeAnswer to use
        // as the error text.
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
            line.remove_suffix(1);
        }
        try {
            request->_statusLine.assign(line);
        } catch (...) {
            return 0;
        }
    }
    return size * count;
}

void WebRequest::Finish(int curlCode) {
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(static_cast<CURL*>(_easy), CURLINFO_RESPONSE_CODE, &_responseCode);
    if (code != CURLE_OK) {
        _error =
            _errorBuffer[0] != '\0' ? std::string(_errorBuffer.get()) : std::string(curl_easy_strerror(code));
        // These codes mean that the answer broke off or could not be stored. With a status of 200
        // already received, a lost connection gives DataProcessingError; with status 0 it gives
        // ConnectionError. A time-out is not among them and gives ConnectionError even after a
        // status arrived.
        bool reading = code == CURLE_WRITE_ERROR || code == CURLE_BAD_CONTENT_ENCODING ||
                       code == CURLE_RECV_ERROR || code == CURLE_PARTIAL_FILE;
        _result = reading && _responseCode != 0 ? Result::DataProcessingError : Result::ConnectionError;
    } else {
        TakeAnswer(_responseCode);
    }
    Release();
}

// Runs after a finished transfer, after a failed start and from the destructor. The null handle
// makes a repeated call do nothing.
void WebRequest::Release() noexcept {
    if (_easy == nullptr) {
        return;
    }
    auto* easy = static_cast<CURL*>(_easy);
    _easy = nullptr;
    Transfers& s = S();
    std::erase(s.running, this);
    if (s.multi != nullptr) {
        // The handle has to leave the multi handle before it is cleaned up.
        curl_multi_remove_handle(s.multi, easy);
    }
    curl_easy_cleanup(easy);
    if (_result == Result::InProgress) {
        _result = Result::ConnectionError;
        _error = "The request was aborted";
    }
}

} // namespace Platform
