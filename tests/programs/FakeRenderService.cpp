/*
 * Plays the remote side of a render job over HTTPS, on a thread of its own, with answers the test
 * has chosen. A single GET handler records each request and then picks the answer by path; the
 * stored model goes through ServeObject, which checks the link's signature and then its age. The
 * list of requests is shared between the server's threads and the test, so it is touched only
 * under the mutex.
 */
#include "tests/programs/FakeRenderService.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/net/S3Presigner.h"

namespace testing_support {
namespace {

std::string Lower(std::string text) {
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // can hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "20130524T000000Z" as a time; the epoch when malformed.
std::chrono::system_clock::time_point ParseAmzDate(const std::string& text) {
    std::tm utc{};
    // The length check turns away text left over after the Z, which strptime would ignore.
    if (text.size() != 16 || !strptime(text.c_str(), "%Y%m%dT%H%M%SZ", &utc)) return {};
    // timegm reads the fields as UTC; mktime would shift them by the machine's time zone.
    return std::chrono::system_clock::from_time_t(timegm(&utc));
}

}  // namespace

FakeRenderService::FakeRenderService(std::string sceneId, std::string video, std::string model)
    : server_(certificate_.Certificate(), certificate_.Key()),
      sceneId_(std::move(sceneId)),
      video_(std::move(video)),
      model_(std::move(model)) {
    if (!server_.is_valid()) throw std::runtime_error("fake render service: TLS setup failed");
    // A short keep-alive, so that idle connections do not hold up the join in the destructor.
    server_.set_keep_alive_timeout(1);
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Handle(request, response); });
    // Bound before the thread starts, so port_ is set before Handle can build a link with Base().
    port_ = server_.bind_to_any_port("127.0.0.1");
    // The constructor then waits until the server runs, as a stop() before that could go unnoticed
    // and leave the join hanging.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
}

FakeRenderService::~FakeRenderService() {
    server_.stop();
    thread_.join();
}

std::string FakeRenderService::Base() const { return "https://127.0.0.1:" + std::to_string(port_); }

std::vector<ReceivedRequest> FakeRenderService::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

void FakeRenderService::Handle(const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest received;
    received.method = request.method;
    received.path = request.path;
    // The query is kept twice, as sent and decoded: "?x=%2F" gives the raw "x=%2F" and the pair x,
    // "/".
    if (const std::size_t question = request.target.find('?'); question != std::string::npos)
        received.rawQuery = request.target.substr(question + 1);
    for (const auto& [name, value] : request.params) received.query.emplace_back(name, value);
    for (const auto& [name, value] : request.headers) received.headers.emplace_back(Lower(name), value);
    {
        // Recorded before the answer is chosen, so refused and unknown requests are listed too.
        std::lock_guard lock(mutex_);
        received_.push_back(received);
    }

    // A missing header reads as an empty string and so counts as a wrong key. Only the two API
    // records look at this; another scene's id ends in 404 whatever the key.
    const bool authorised = request.get_header_value("X-Auth") == kApiKey;
    if (request.path == "/api/v1/export/" + sceneId_ + "/fbx") {
        if (!authorised) return void(response.status = 401);
        response.set_content(nlohmann::json{{"_id", "export-" + sceneId_}, {"scene_id", sceneId_}, {"status", "done"}}.dump(),
                             "application/json");
    } else if (request.path == "/api/v1/scene/" + sceneId_) {
        if (!authorised) return void(response.status = 401);
        response.set_content(nlohmann::json{{"_id", sceneId_}, {"file_url", Base() + "/raw/" + sceneId_ + ".mp4?token=t"},
                                            {"fps", "30"}, {"frame_rotation", "0"}}.dump(),
                             "application/json");
    } else if (request.path == "/wp-json/qrxapi/v1/getsceneurl/" && request.get_param_value("pid") == sceneId_) {
        response.set_content(nlohmann::json{{"url", Base() + "/videos/" + sceneId_ + ".mp4"}}.dump(), "application/json");
    } else if (request.path == "/videos/" + sceneId_ + ".mp4") {
        response.set_content(video_, "video/mp4");
    } else if (request.path == "/" + std::string(kBucket) + "/" + sceneId_ + "/stage3d.fbx") {
        ServeObject(request, response);
    } else {
        response.status = 404;
    }
}

void FakeRenderService::ServeObject(const httplib::Request& request, httplib::Response& response) {
    const std::string date = request.get_param_value("X-Amz-Date");
    const auto signedAt = ParseAmzDate(date);
    long expires = 0;
    try {
        // stol throws on a missing, non-numeric or oversized value.
        expires = std::stol(request.get_param_value("X-Amz-Expires"));
    } catch (const std::exception&) {
        return void(response.status = 403);
    }
    // The link as this store would sign it for the same moment and lifetime.
    engine::S3Presigner signer(kAccessKeyId, kSecretAccessKey, kRegion);
    signer.SetEndpoint(Base());
    std::string expected;
    try {
        expected = signer.PresignGet(kBucket, sceneId_ + "/stage3d.fbx", std::chrono::seconds{expires}, signedAt);
    } catch (const std::exception&) {
        return void(response.status = 403);
    }
    // The whole link is compared, so the order and escaping of its parameters must match too.
    if (expected != Base() + request.target) {
        response.status = 403;
        response.set_content("SignatureDoesNotMatch", "text/plain");
        return;
    }
    const auto now = std::chrono::system_clock::now() + storeClockAhead_;
    // A link signed at 12:00:00 for 900 s is served up to 12:15:00; with the clock 1000 s ahead it
    // is refused at once.
    if (now > signedAt + std::chrono::seconds{expires}) {
        response.status = 403;
        response.set_content("Request has expired", "text/plain");
        return;
    }
    response.set_content(model_, "application/octet-stream");
}

}  // namespace testing_support
