/*
 * Carries one HTTP transfer from setup to completion handler. Send has Prepare turn the URL,
 * headers and form into a curl easy handle, then hands the request to a WebClient. While the
 * client polls, curl calls the static callbacks, which collect the status line, body and progress
 * in the request they get as a pointer. Finish then settles the outcome and calls the handler.
 * Curl keeps pointers into this object, so it must stay at one address and outlive its transfer.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/net/WebClient.h"

namespace engine {
namespace {

// Done is tested first, so a transfer whose size was never known, or which failed, still ends at
// 1. With 25 of 100 bytes moved the result is 0.25.
float Fraction(std::int64_t now, std::int64_t total, bool done) {
    if (done) return 1.0f;
    if (total <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(now) / static_cast<double>(total));
}

// Turns a refused option into an exception, so setup errors leave Send directly and never reach
// the completion handler.
void Check(CURLcode code, const char* what) {
    if (code != CURLE_OK) throw std::runtime_error(std::string(what) + ": " + curl_easy_strerror(code));
}

}  // namespace

std::unique_ptr<WebRequest> WebRequest::Get(std::string url) {
    return std::make_unique<WebRequest>(std::move(url), std::nullopt);
}

std::unique_ptr<WebRequest> WebRequest::Post(std::string url, WebForm form) {
    return std::make_unique<WebRequest>(std::move(url), std::move(form));
}

WebRequest::WebRequest(std::string url, std::optional<WebForm> form) : url_(std::move(url)), form_(std::move(form)) {}

WebRequest::~WebRequest() {
    // First, while easy_ is still valid: the client finds the transfer by that handle and must
    // detach it before it is cleaned up.
    if (client_ != nullptr) client_->Forget(*this);
    if (mime_ != nullptr) curl_mime_free(mime_);
    if (headerList_ != nullptr) curl_slist_free_all(headerList_);
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
    if (IsSent()) throw std::logic_error("request headers must be set before Send");
    headers_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::SetMaxBodyBytes(std::size_t bytes) {
    // OnBody subtracts the body's size from this limit, so it must not shrink once data may have
    // arrived.
    if (IsSent()) throw std::logic_error("the body limit must be set before Send");
    maxBodyBytes_ = bytes;
}

void WebRequest::Send(CompletionHandler onComplete) { Send(WebClient::Shared(), std::move(onComplete)); }

void WebRequest::Send(WebClient& client, CompletionHandler onComplete) {
    // The easy handle marks a request as sent. If Prepare throws after creating it, the request
    // still counts as sent and cannot be tried again.
    if (IsSent()) throw std::logic_error("a request is sent only once");
    onComplete_ = std::move(onComplete);
    Prepare(client.CaBundle());
    client.Start(*this);
}

// A view into body_, valid no longer than the request itself.
std::span<const std::uint8_t> WebRequest::Data() const {
    return {reinterpret_cast<const std::uint8_t*>(body_.data()), body_.size()};
}

float WebRequest::UploadProgress() const { return Fraction(uploaded_, uploadTotal_, done_); }
float WebRequest::DownloadProgress() const { return Fraction(downloaded_, downloadTotal_, done_); }

void WebRequest::Prepare(const std::string& caBundle) {
    easy_ = curl_easy_init();
    if (easy_ == nullptr) throw std::runtime_error("curl_easy_init failed");
    // Zeroed so that Finish can tell whether curl wrote a message. Curl keeps the pointer, so the
    // buffer must not be resized during the transfer.
    errorBuffer_.assign(CURL_ERROR_SIZE, '\0');

    Check(curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str()), "URL");
    Check(curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorBuffer_.data()), "error buffer");
    Check(curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L), "no signal");
    // Outside links are fetched too: nothing but https, also after a redirect.
    Check(curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https"), "protocols");
    Check(curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https"), "redirect protocols");
    Check(curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L), "follow redirects");
    Check(curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L), "verify peer");
    Check(curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L), "verify host");
    if (!caBundle.empty()) Check(curl_easy_setopt(easy_, CURLOPT_CAINFO, caBundle.c_str()), "CA bundle");

    Check(curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &WebRequest::OnBody), "body callback");
    Check(curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this), "body data");
    Check(curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &WebRequest::OnHeader), "header callback");
    Check(curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this), "header data");
    Check(curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress), "progress callback");
    Check(curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this), "progress data");
    // Curl calls the progress function only with this switched off. Without it uploaded_ would
    // stay 0 and IsBeforeBody would hold until the end.
    Check(curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L), "progress");

    for (const auto& [name, value] : headers_) {
        // Curl reads "Name;" as a header with an empty value, whereas "Name:" would remove that
        // header.
        std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* list = curl_slist_append(headerList_, line.c_str());
        if (list == nullptr) throw std::runtime_error("curl_slist_append failed");
        // Stored only after the check: a failed append leaves the old list intact, and the
        // destructor still frees it.
        headerList_ = list;
    }
    if (headerList_ != nullptr) Check(curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headerList_), "headers");

    if (!form_) {
        Check(curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L), "GET");
    } else if (form_->IsMultipart()) {
        mime_ = curl_mime_init(easy_);
        for (const WebForm::Field& field : form_->Fields()) {
            curl_mimepart* part = curl_mime_addpart(mime_);
            Check(curl_mime_name(part, field.name.c_str()), "part name");
            Check(curl_mime_data(part, field.value.data(), field.value.size()), "part data");
        }
        for (const WebForm::FilePart& file : form_->Files()) {
            curl_mimepart* part = curl_mime_addpart(mime_);
            Check(curl_mime_name(part, file.name.c_str()), "part name");
            if (file.path.empty()) {
                // Read where the form holds it: a video is not copied once more into the request.
                partReaders_.push_back(std::make_unique<PartReader>(PartReader{&file.data, 0}));
                // No free callback, since partReaders_ owns the reader. Each sits behind a
                // unique_ptr, so its address holds when the vector grows.
                Check(curl_mime_data_cb(part, static_cast<curl_off_t>(file.data.size()), &WebRequest::ReadPart,
                                        &WebRequest::SeekPart, nullptr, partReaders_.back().get()),
                      "part data");
            } else {
                Check(curl_mime_filedata(part, file.path.c_str()), "part file");
            }
            // Set after filedata, which would otherwise name the part after the file on disk.
            Check(curl_mime_filename(part, file.fileName.c_str()), "part file name");
            Check(curl_mime_type(part, file.contentType.c_str()), "part type");
        }
        Check(curl_easy_setopt(easy_, CURLOPT_MIMEPOST, mime_), "multipart body");
        hasBody_ = true;
        // File parts are big: the default 64 KiB buffer costs one poll of the loop per 64 KiB sent.
        Check(curl_easy_setopt(easy_, CURLOPT_UPLOAD_BUFFERSIZE, 1024L * 1024L), "upload buffer");
    } else {
        encodedForm_ = form_->UrlEncoded();
        // An empty form has nothing to upload; counted as a body, it would make WebClient::Perform
        // wait for a first byte that never goes out.
        hasBody_ = !encodedForm_.empty();
        Check(curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(encodedForm_.size())),
              "form size");
        // Curl does not copy this data, hence the member string rather than a local one.
        Check(curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, encodedForm_.c_str()), "form");
    }
}

void WebRequest::Finish(int curlCode) {
    // The client has already detached the handle and dropped its entry, so the destructor must not
    // call Forget.
    client_ = nullptr;
    auto code = static_cast<CURLcode>(curlCode);
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &responseCode_);
    done_ = true;
    // Tested before the curl code: stopping in OnBody also makes curl report a write error, which
    // would hide the real cause. The partial body is released.
    if (bodyTooLarge_) {
        networkError_ = true;
        body_.clear();
        body_.shrink_to_fit();
        error_ = "The answer is longer than " + std::to_string(maxBodyBytes_) + " bytes";
    } else if (code != CURLE_OK) {
        networkError_ = true;
        error_ = errorBuffer_[0] != '\0' ? std::string(errorBuffer_.data()) : curl_easy_strerror(code);
    } else if (responseCode_ >= 400) {
        // The transfer itself succeeded, so networkError_ stays false and the body of the error
        // answer remains readable.
        error_ = statusLine_.empty() ? "HTTP " + std::to_string(responseCode_) : statusLine_;
    }
    // Last: the handler may destroy this request.
    if (onComplete_) {
        // Moved to a local so that the running function survives if the handler destroys the
        // request that held it.
        CompletionHandler handler = std::move(onComplete_);
        handler(*this);
    }
}

std::size_t WebRequest::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
    auto* request = static_cast<WebRequest*>(self);
    const std::size_t bytes = size * count;
    // Written as a subtraction because a sum could overflow; body_ never exceeds the limit, so the
    // difference cannot wrap. With a limit of 10 and 8 bytes held, 2 more fit and 3 end the
    // transfer.
    if (bytes > request->maxBodyBytes_ - request->body_.size()) {
        request->bodyTooLarge_ = true;
        return 0;  // curl ends the transfer
    }
    request->body_.append(data, bytes);
    return bytes;
}

std::size_t WebRequest::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
    std::string_view line(data, size * count);
    // Curl passes header lines one at a time, for each answer in a redirect chain, so the last
    // status line is the one kept.
    if (line.starts_with("HTTP/")) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
        static_cast<WebRequest*>(self)->statusLine_ = line;
    }
    return size * count;
}

std::size_t WebRequest::ReadPart(char* buffer, std::size_t size, std::size_t count, void* reader) {
    auto* part = static_cast<PartReader*>(reader);
    // The offset never passes the end, so the subtraction cannot wrap. At the end it yields 0,
    // which tells curl the part is complete.
    const std::size_t bytes = std::min(size * count, part->data->size() - part->offset);
    std::memcpy(buffer, part->data->data() + part->offset, bytes);
    part->offset += bytes;
    return bytes;
}

// Curl goes back to the start when it sends the body again, after a redirect for instance.
int WebRequest::SeekPart(void* reader, std::int64_t offset, int origin) {
    auto* part = static_cast<PartReader*>(reader);
    // An offset equal to the size is allowed: the next read then returns 0.
    if (origin != SEEK_SET || offset < 0 || static_cast<std::uint64_t>(offset) > part->data->size())
        return CURL_SEEKFUNC_CANTSEEK;
    part->offset = static_cast<std::size_t>(offset);
    return CURL_SEEKFUNC_OK;
}

int WebRequest::OnProgress(void* self, std::int64_t downloadTotal, std::int64_t downloaded, std::int64_t uploadTotal,
                           std::int64_t uploaded) {
    auto* request = static_cast<WebRequest*>(self);
    request->downloadTotal_ = downloadTotal;
    request->downloaded_ = downloaded;
    request->uploadTotal_ = uploadTotal;
    request->uploaded_ = uploaded;
    // Any other value could make curl abort the transfer.
    return 0;
}

}  // namespace engine
