#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/WebForm.h"

typedef void CURL;
struct curl_mime;
struct curl_slist;

namespace engine {

class WebClient;

// One HTTPS transfer, run by a WebClient and advanced by its per-frame Poll (no thread).
// Only https is allowed, redirects included, and the peer certificate and host are always verified.
// A transfer that ends short (dropped connection, body shorter than announced) is a network error.
class WebRequest {
public:
    using CompletionHandler = std::function<void(WebRequest&)>;

    static std::unique_ptr<WebRequest> Get(std::string url);
    static std::unique_ptr<WebRequest> Post(std::string url, WebForm form);

    // No form = GET, a form = POST.
    WebRequest(std::string url, std::optional<WebForm> form);
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;
    // Destroying a request in flight abandons its transfer.
    ~WebRequest();

    // Far above any scan or record; an answer past it would only fill memory.
    static constexpr std::size_t defaultMaxBodyBytes = std::size_t{1} << 30;

    // Before Send.
    void SetRequestHeader(std::string name, std::string value);
    // A longer answer ends the transfer as a network error, whatever the peer announced.
    void SetMaxBodyBytes(std::size_t bytes);
    // Starts the transfer; onComplete is called from the client's Poll when it is done.
    // Sending twice is a logic error and throws.
    void Send(CompletionHandler onComplete = {});
    void Send(WebClient& client, CompletionHandler onComplete = {});

    const std::string& Url() const { return url_; }
    bool IsSent() const { return easy_ != nullptr; }
    bool IsDone() const { return done_; }
    // 0 to 1; 0 while the size is unknown, 1 once done.
    float UploadProgress() const;
    // Sent and not done, with part of its body still to go out.
    bool IsSendingBody() const { return !done_ && uploadTotal_ > 0 && uploaded_ < uploadTotal_; }
    // Sent with a body of which nothing has gone out yet: connecting, or waiting for the peer to take the body.
    bool IsBeforeBody() const { return IsSent() && !done_ && hasBody_ && uploaded_ == 0; }
    float DownloadProgress() const;

    // 0 when no answer came.
    long ResponseCode() const { return responseCode_; }
    const std::string& Text() const { return body_; }
    std::span<const std::uint8_t> Data() const;
    // No usable answer: no connection, TLS failure, or a transfer that ended short.
    bool IsNetworkError() const { return networkError_; }
    // An answer with a status of 400 or more.
    bool IsHttpError() const { return done_ && !networkError_ && responseCode_ >= 400; }
    // The transport's description of the failure (the status line for an HTTP error); empty on success.
    const std::string& Error() const { return error_; }

private:
    friend class WebClient;

    void Prepare(const std::string& caBundle);
    void Finish(int curlCode);

    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
    static int OnProgress(void* self, std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                          std::int64_t uploaded);

    // A file part sent from the form's own memory.
    struct PartReader {
        const std::string* data = nullptr;
        std::size_t offset = 0;
    };
    static std::size_t ReadPart(char* buffer, std::size_t size, std::size_t count, void* reader);
    static int SeekPart(void* reader, std::int64_t offset, int origin);

    std::string url_;
    std::optional<WebForm> form_;
    std::vector<std::pair<std::string, std::string>> headers_;
    CompletionHandler onComplete_;
    WebClient* client_ = nullptr;

    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    curl_mime* mime_ = nullptr;
    std::vector<std::unique_ptr<PartReader>> partReaders_;
    std::string encodedForm_;
    bool hasBody_ = false;
    std::vector<char> errorBuffer_;

    bool done_ = false;
    bool networkError_ = false;
    long responseCode_ = 0;
    std::string statusLine_;
    std::string body_;
    std::size_t maxBodyBytes_ = defaultMaxBodyBytes;
    bool bodyTooLarge_ = false;
    std::string error_;
    std::int64_t downloadTotal_ = 0, downloaded_ = 0, uploadTotal_ = 0, uploaded_ = 0;
};

}  // namespace engine
