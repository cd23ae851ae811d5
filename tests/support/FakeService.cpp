/*
 * Runs an HTTPS server on its own thread and turns each GET or POST into a ReceivedRequest. Handle
 * records it, then tries in turn an injected failure, a test route, the API route table and, for a
 * GET, a stored file, and ends in a 404. A POST body is read piece by piece, so that a queued cut
 * can end the connection partway. Handlers run on server threads while a test calls the public
 * methods, so what they share is guarded by mutex_, which is not recursive: code that holds it
 * must not call a method that locks it.
 */
#include "tests/support/FakeService.h"

#include <openssl/ssl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace testing_support {
namespace {

// The lambda takes an unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 may be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Splits "a=1&b=x%20y" in order, decoding each side (a "+" is a blank, as in forms).
ReceivedRequest::Pairs DecodePairs(const std::string& text) {
    // For "a=1&b" the first item ends at 3 and the next starts at 4; the last item ends at the
    // text's size, which puts start past it and ends the loop. An item without "=" becomes a name
    // with an empty value, and only the first "=" splits, so "a=b=c" gives "a" and "b=c".
    ReceivedRequest::Pairs pairs;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        std::size_t equals = item.find('=');
        std::string name = item.substr(0, equals);
        std::string value = equals == std::string::npos ? std::string() : item.substr(equals + 1);
        pairs.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
        start = end + 1;
    }
    return pairs;
}

// Fills in all but fields and files, which the POST handler adds from the body. The query is cut
// from the raw target, so its order, repeats and escapes survive in rawQuery. Header names are
// lowered, so lookups such as "authorization" work however the client wrote them.
ReceivedRequest Describe(const httplib::Request& request) {
    ReceivedRequest received;
    received.method = request.method;
    received.path = request.path;
    std::size_t question = request.target.find('?');
    if (question != std::string::npos) received.rawQuery = request.target.substr(question + 1);
    received.query = DecodePairs(received.rawQuery);
    for (const auto& [name, value] : request.headers) received.headers.emplace_back(Lower(name), value);
    return received;
}

// Gives an array of two-element arrays rather than an object, which keeps the order and any
// repeated names.
nlohmann::json ToJson(const ReceivedRequest::Pairs& pairs) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [name, value] : pairs) list.push_back({name, value});
    return list;
}

// A file is shown by its size and not its content, so large or binary uploads stay out of the
// JSON.
nlohmann::json ToJson(const ReceivedRequest& received) {
    nlohmann::json files = nlohmann::json::array();
    for (const auto& file : received.files) {
        files.push_back({{"name", file.name},
                         {"filename", file.fileName},
                         {"content_type", file.contentType},
                         {"size", file.content.size()}});
    }
    return {{"method", received.method}, {"path", received.path},       {"query", received.rawQuery},
            {"headers", ToJson(received.headers)}, {"fields", ToJson(received.fields)}, {"files", files}};
}

// The socket is shut down but not closed: the descriptor still belongs to the server, which closes
// it after the handler returns.
void Drop(const httplib::Request& request) {
    // No answer at all: the client sees the connection go.
    if (request.ssl != nullptr) ::shutdown(SSL_get_fd(request.ssl), SHUT_RDWR);
}

// Announces 1000 bytes, writes 11 and returns false, which makes the server give up on the body,
// so the client is left waiting for 989 bytes that don't come.
void AnswerShort(httplib::Response& response) {
    response.set_content_provider(
        1000, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
            sink.write("{\"partial\":", 11);
            return false;
        });
}

}  // namespace

// The braces follow the order of the struct's fields: kind, status, body, contentType,
// delayMilliseconds. A new field in between would shift the values in each of these makers.
FakeService::Injection FakeService::Injection::Status(int status, std::string body, std::string contentType) {
    return {Kind::Status, status, std::move(body), std::move(contentType), 0};
}
FakeService::Injection FakeService::Injection::Drop() { return {Kind::Drop, 0, {}, {}, 0}; }
FakeService::Injection FakeService::Injection::Short() { return {Kind::Short, 200, {}, {}, 0}; }
FakeService::Injection FakeService::Injection::Delay(int milliseconds) {
    return {Kind::Delay, 0, {}, {}, milliseconds};
}
FakeService::Injection FakeService::Injection::Cut() { return {Kind::Cut, 0, {}, {}, 0}; }

// Routes and seeded data are set up without the lock, which works because the server thread starts
// last. certificate_ is declared before server_ and so exists when server_ reads it.
FakeService::FakeService(int port) : server_(certificate_.Certificate(), certificate_.Key()) {
    if (!server_.is_valid()) throw std::runtime_error("fake service: TLS setup failed");
    // A high count keeps the server from closing a reused connection by itself in the middle of a
    // test.
    server_.set_keep_alive_max_count(100000);
    server_.set_tcp_nodelay(true);
    // Idle keep-alive connections hold a server thread, and stopping waits for them.
    server_.set_keep_alive_timeout(1);
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Handle(request, response, Describe(request));
    });
    // This form of Post hands over the body unread, which a cut needs in order to act while the
    // body is still coming.
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response,
                              const httplib::ContentReader& reader) {
        ReceivedRequest received = Describe(request);
        const bool cut = TakeCut(received.path);
        // For a body of 1000 bytes the cut comes with the piece that brings the count to 500 or
        // more. In a multipart body the boundaries and part headers count towards Content-Length
        // but not towards come, so the cut falls somewhat later.
        const std::size_t half = request.get_header_value<uint64_t>("Content-Length") / 2;
        std::size_t come = 0;
        // Once half the body is in, the connection goes; reading stops there.
        const auto cutNow = [&](std::size_t length) {
            come += length;
            if (!cut || come < half) return false;
            Drop(request);
            return true;
        };
        if (request.is_multipart_form_data()) {
            bool inFile = false;
            reader(
                [&](const httplib::MultipartFormData& part) {
                    // The content callback isn't told which part it serves and may run several
                    // times for one part, so this flag and back() lead it to the part begun last.
                    inFile = !part.filename.empty();
                    if (inFile) {
                        received.files.push_back({part.name, part.filename, part.content_type, {}});
                    } else {
                        received.fields.emplace_back(part.name, "");
                    }
                    return true;
                },
                [&](const char* data, std::size_t length) {
                    std::string& content = inFile ? received.files.back().content : received.fields.back().second;
                    content.append(data, length);
                    return !cutNow(length);
                });
        } else {
            std::string body;
            reader([&](const char* data, std::size_t length) {
                body.append(data, length);
                return !cutNow(length);
            });
            received.fields = DecodePairs(body);
        }
        // A cut request doesn't reach Handle, so it is recorded here, with as much of the body as
        // came.
        if (cut) {
            std::lock_guard lock(mutex_);
            received_.push_back(std::move(received));
            return;
        }
        Handle(request, response, std::move(received));
    });
    AddApiRoutes();
    AddFileStoreRoute();
    Seed();

    // bind_to_port tells only success or failure, while bind_to_any_port gives the port or a
    // negative number; both failures end up as 0 or less.
    port_ = port > 0 ? (server_.bind_to_port("127.0.0.1", port) ? port : 0) : server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("fake service: cannot listen on that port");
    // Binding comes before the thread, so port_ is final and a failure to bind is thrown to the
    // caller.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
}

// stopping_ is set under the lock so that a thread about to wait on pushQueued_ can't miss the
// change. Both threads must be joined before the members they use are destroyed.
FakeService::~FakeService() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    pushQueued_.notify_all();
    if (pushThread_.joinable()) pushThread_.join();
    // A "/test/held" handler may still be waiting, and the server can't finish while it does.
    ReleaseHeldBody();
    // stop() does nothing until the accept loop runs.
    while (!server_.is_running()) std::this_thread::yield();
    server_.stop();
    thread_.join();
}

std::string FakeService::Host() const { return "localhost:" + std::to_string(port_); }

// The path is appended as it is, so it must begin with a slash.
std::string FakeService::Url(std::string_view path) const { return "https://" + Host() + std::string(path); }

void FakeService::SetFileStoreKey(std::string key) {
    std::lock_guard lock(mutex_);
    fileStoreKey_ = std::move(key);
}

void FakeService::SetFileStoreLimit(std::size_t bytes) {
    std::lock_guard lock(mutex_);
    fileStoreLimit_ = bytes;
}

void FakeService::ServeFile(std::string path, std::string content, std::string contentType) {
    std::lock_guard lock(mutex_);
    files_[std::move(path)] = {std::move(content), std::move(contentType)};
}

std::optional<std::string> FakeService::StoredFile(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto found = files_.find(path);
    const StoredContent* stored = found != files_.end() ? &found->second : ScanMediaAt(path);
    if (!stored) return std::nullopt;
    return stored->content;
}

// This also drops the preview images, but not the clip and video for scans, which are kept outside
// files_.
void FakeService::ClearFiles() {
    std::lock_guard lock(mutex_);
    files_.clear();
}

void FakeService::SetScanMedia(std::string fbx, std::string video) {
    std::lock_guard lock(mutex_);
    scanClip_ = StoredContent{std::move(fbx), "application/octet-stream"};
    scanVideo_ = StoredContent{std::move(video), "video/mp4"};
}

// Injections for a path are used first in, first out, by GET and POST alike, and the query plays
// no part in the match.
void FakeService::Inject(std::string path, Injection injection, int times) {
    std::lock_guard lock(mutex_);
    auto& queue = injections_[std::move(path)];
    for (int i = 0; i < times; ++i) queue.push_back(injection);
}

void FakeService::ClearInjections() {
    std::lock_guard lock(mutex_);
    injections_.clear();
}

// Nothing here clears the flag again, so later "/test/held" requests get their whole body at once.
void FakeService::ReleaseHeldBody() {
    {
        std::lock_guard lock(mutex_);
        heldBodyReleasable_ = true;
    }
    heldBodyReleased_.notify_all();
}

std::vector<ReceivedRequest> FakeService::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// Received() takes the lock and returns a copy, so this method must not lock as well and may move
// the entries out.
std::vector<ReceivedRequest> FakeService::ReceivedAt(const std::string& path) const {
    std::vector<ReceivedRequest> matching;
    for (ReceivedRequest& received : Received()) {
        if (received.path == path) matching.push_back(std::move(received));
    }
    return matching;
}

void FakeService::ClearReceived() {
    std::lock_guard lock(mutex_);
    received_.clear();
}

// Recording comes first, so requests that are then made to fail are in the record too.
// "/test/received" is left out, or reading the record would change it.
void FakeService::Handle(const httplib::Request& request, httplib::Response& response, ReceivedRequest received) {
    if (received.path != "/test/received") {
        std::lock_guard lock(mutex_);
        received_.push_back(received);
    }
    if (ApplyInjection(request, response, received.path)) return;
    if (RunTestRoute(request, response, received)) return;
    {
        std::lock_guard lock(mutex_);
        // Only the exact method and path match, a trailing slash included. The route runs under
        // the lock.
        auto route = routes_.find({received.method, received.path});
        if (route != routes_.end()) {
            route->second(received, response);
            return;
        }
    }
    if (received.method == "GET" && ServeStoredFile(response, received.path)) return;
    response.status = 404;
    response.set_content(
        R"({"code":"rest_no_route","message":"No route was found matching the URL and request method."})",
        "application/json");
}

// Returns true when the request is dealt with. A delay returns false, so the usual answer follows
// it.
bool FakeService::ApplyInjection(const httplib::Request& request, httplib::Response& response,
                                 const std::string& path) {
    Injection injection;
    {
        std::lock_guard lock(mutex_);
        auto found = injections_.find(path);
        if (found == injections_.end() || found->second.empty()) return false;
        // Copied out so that the lock is free during a delay and other requests go on.
        injection = found->second.front();
        found->second.erase(found->second.begin());
    }
    switch (injection.kind) {
        case Injection::Kind::Status:
            response.status = injection.status;
            if (!injection.body.empty()) response.set_content(injection.body, injection.contentType);
            return true;
        case Injection::Kind::Drop:
            Drop(request);
            return true;
        case Injection::Kind::Short:
            AnswerShort(response);
            return true;
        case Injection::Kind::Delay:
            std::this_thread::sleep_for(std::chrono::milliseconds(injection.delayMilliseconds));
            return false;
        case Injection::Kind::Cut:
            // A cut is taken before the body is read; one met here was queued behind another injection.
            Drop(request);
            return true;
    }
    return false;
}

// Any other kind stays queued for ApplyInjection. With Delay then Cut queued, the first POST is
// delayed and answered, and the second is cut.
bool FakeService::TakeCut(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = injections_.find(path);
    if (found == injections_.end() || found->second.empty() || found->second.front().kind != Injection::Kind::Cut)
        return false;
    found->second.erase(found->second.begin());
    return true;
}

// Called without the lock, since "/test/held" and "/test/received" take it and the delay would
// block everyone. An unknown "/test/" path returns false and goes on to the other routes.
bool FakeService::RunTestRoute(const httplib::Request& request, httplib::Response& response,
                               const ReceivedRequest& received) {
    const std::string& path = received.path;
    if (!path.starts_with("/test/")) return false;
    if (path == "/test/small") {
        response.set_content("ok", "text/plain");
    } else if (path.starts_with("/test/status/")) {
        response.status = std::stoi(path.substr(std::string_view("/test/status/").size()));
        std::string body = received.QueryValue("body");
        std::string type = received.QueryValue("type");
        if (!body.empty()) response.set_content(body, type.empty() ? "application/json" : type);
    } else if (path == "/test/notjson") {
        response.set_content("<html><body>Maintenance</body></html>", "text/html");
    } else if (path == "/test/drop") {
        Drop(request);
    } else if (path == "/test/short") {
        AnswerShort(response);
    } else if (path.starts_with("/test/delay/")) {
        // The prefix "/test/delay/" has 12 characters, so "/test/delay/250" waits 250
        // milliseconds.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(path.substr(12))));
        response.set_content("late", "text/plain");
    } else if (path == "/test/held") {
        constexpr std::size_t kHalf = 32 * 1024;
        response.set_content_provider(2 * kHalf, "application/octet-stream",
                                      [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                          // The first call has offset 0 and sends 32768 bytes; the
                                          // next starts at 32768 and waits. Waiting gives up
                                          // mutex_, so other requests are still served.
                                          if (offset >= kHalf) {
                                              std::unique_lock lock(mutex_);
                                              heldBodyReleased_.wait(lock, [this] { return heldBodyReleasable_; });
                                          }
                                          std::string half(kHalf, 'x');
                                          return sink.write(half.data(), half.size());
                                      });
    } else if (path == "/test/received") {
        nlohmann::json list = nlohmann::json::array();
        for (const ReceivedRequest& each : Received()) list.push_back(ToJson(each));
        response.set_content(list.dump(), "application/json");
    } else {
        return false;
    }
    return true;
}

bool FakeService::ServeStoredFile(httplib::Response& response, const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = files_.find(path);
    const StoredContent* stored = found != files_.end() ? &found->second : ScanMediaAt(path);
    if (!stored) return false;
    response.set_content(stored->content, stored->contentType);
    return true;
}

// For "/files/1001.fbx" the dot is at 11 and the folder takes 7 characters, so the id is "1001"
// and the kind ".fbx". A scan with that id must exist, so a deleted scan loses its media. The
// pointer leads into a member and holds only while mutex_ is held.
const FakeService::StoredContent* FakeService::ScanMediaAt(const std::string& path) const {
    constexpr std::string_view folder = "/files/";
    if (!path.starts_with(folder)) return nullptr;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot <= folder.size()) return nullptr;
    const std::string id = path.substr(folder.size(), dot - folder.size());
    if (std::none_of(scans_.begin(), scans_.end(), [&id](const Scan& scan) { return std::to_string(scan.id) == id; }))
        return nullptr;
    const std::string_view kind = std::string_view(path).substr(dot);
    // Another extension gives null, and so does media that hasn't been set.
    const std::optional<StoredContent>* media = kind == ".fbx" ? &scanClip_ : kind == ".mp4" ? &scanVideo_ : nullptr;
    return media && *media ? &**media : nullptr;
}

}  // namespace testing_support
