#pragma once
// A web GET request that returns text. Transfers run inside libcurl's multi interface and advance once per
// frame, at the platform-events stage of the current application (no threads of our own), so a routine
// polls IsDone() each frame. HTTPS verifies the certificate and the host name; only http and https are
// followed, also across redirects.

#include <memory>
#include <string>

namespace Platform {

class WebRequest {
public:
    enum class Result {
        InProgress,
        Success,
        ConnectionError,     // no connection, refused, time-out, TLS failure
        ProtocolError,       // the server answered with an error status
        DataProcessingError, // the answer could not be read
    };

    static constexpr double DefaultTimeoutSeconds = 30.0;

    [[nodiscard]] static std::unique_ptr<WebRequest> Get(std::string url);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // The whole transfer, connection included, must end within this time.
    void SetTimeout(double seconds) noexcept { _timeoutSeconds = seconds; }
    // Starts the transfer; it advances with the frames from now on. Sending twice does nothing.
    void Send();
    // Advances every running transfer; the frame does this by itself. Tools without frames call it.
    static void PollAll();

    [[nodiscard]] const std::string& Url() const noexcept { return _url; }
    [[nodiscard]] bool IsDone() const noexcept { return _result != Result::InProgress; }
    [[nodiscard]] Result GetResult() const noexcept { return _result; }
    // The body of the answer (also for an error status).
    [[nodiscard]] const std::string& Text() const noexcept { return _text; }
    // What went wrong, in curl's words or the server's status line; empty on success.
    [[nodiscard]] const std::string& Error() const noexcept { return _error; }
    [[nodiscard]] long ResponseCode() const noexcept { return _responseCode; }

    // Made through Get only.
    struct Key {
    private:
        Key() = default;
        friend class WebRequest;
    };
    WebRequest(Key, std::string url);

private:
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    // The target's own part (WebRequest.cpp on the desktop, web/BrowserWebRequest.cpp in the browser); the
    // rest, the same on every target, is in WebRequestCommon.cpp.
    void StartTransfer();
    void Finish(int curlCode);
    // The server answered: an error status is a protocol error named by its status line.
    void TakeAnswer(long status);
    void Release() noexcept;
    friend struct WebRequestAccess;

    std::string _url;
    std::string _text;
    std::string _error;
    std::string _statusLine;
    std::unique_ptr<char[]> _errorBuffer;
    void* _easy = nullptr;
    long _responseCode = 0;
    double _timeoutSeconds = DefaultTimeoutSeconds;
    Result _result = Result::InProgress;
    bool _sent = false;
};

} // namespace Platform
