// What a web request does on every target; the transfer itself is the target's own.

#include "platform/WebRequest.h"

namespace Platform {

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_unique<WebRequest>(Key{}, std::move(url));
}

WebRequest::~WebRequest() {
    Release();
}

void WebRequest::Send() {
    if (_sent) {
        return;
    }
    _sent = true;
    StartTransfer();
}

void WebRequest::TakeAnswer(long status) {
    if (status >= 400) {
        _error = _statusLine.empty() ? "HTTP error " + std::to_string(status) : _statusLine;
        _result = Result::ProtocolError;
    } else {
        _result = Result::Success;
    }
}

} // namespace Platform
