#include "engine/net/WebClient.h"

#include "engine/net/WebRequest.h"
#include "engine/storage/Settings.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace engine {

namespace {

// How long one poll may go on sending: a quarter of a frame at 60 frames per second.
constexpr auto kSendingShareOfFrame = std::chrono::milliseconds(4);

struct SharedClient {
    std::unique_ptr<WebClient> client;
};

SharedClient& SharedState() { return Installed<SharedClient>::Get("engine::WebClient::Shared"); }

}  // namespace

WebClient& WebClient::Shared() {
    SharedClient& shared = SharedState();
    if (!shared.client) shared.client = std::make_unique<WebClient>();
    return *shared.client;
}

void WebClient::PollShared() {
    if (WebClient* client = SharedState().client.get()) client->Poll();
}

SystemState WebClient::NewSystem() { return SystemState::Make<SharedClient>(); }

WebClient::WebClient() {
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (multi_ == nullptr) throw std::runtime_error("curl_multi_init failed");
    if (auto bundle = Settings::Get("ca_bundle")) caBundle_ = *bundle;
}

WebClient::~WebClient() {
    for (auto& [easy, request] : active_) {
        curl_multi_remove_handle(multi_, easy);
        request->client_ = nullptr;
    }
    for (auto& [request, code] : completing_) request->client_ = nullptr;
    curl_multi_cleanup(multi_);
}

void WebClient::Start(WebRequest& request) {
    CURLMcode code = curl_multi_add_handle(multi_, request.easy_);
    if (code != CURLM_OK) throw std::runtime_error(std::string("curl_multi_add_handle: ") + curl_multi_strerror(code));
    request.client_ = this;
    active_.emplace(request.easy_, &request);
}

void WebClient::Forget(WebRequest& request) {
    if (active_.erase(request.easy_) > 0) curl_multi_remove_handle(multi_, request.easy_);
    std::erase_if(completing_, [&](const auto& entry) { return entry.first == &request; });
    request.client_ = nullptr;
}

void WebClient::Poll() {
    Perform();
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto found = active_.find(message->easy_handle);
        if (found == active_.end()) continue;
        completing_.emplace_back(found->second, message->data.result);
        active_.erase(found);
    }
    // Detach first: removing a handle invalidates the message that named it.
    for (auto& [request, code] : completing_) curl_multi_remove_handle(multi_, request->easy_);
    while (!completing_.empty()) {
        auto [request, code] = completing_.front();
        completing_.erase(completing_.begin());
        request->Finish(code);
    }
}

// One perform sends at most one upload buffer of a transfer, so polled once a frame an upload would go out at
// one buffer a frame, whatever the network could take. Before its body, a request waits on the peer's answers to
// the connection, the handshake and the request's head, one round trip each: waited for within the share, they
// do not cost a frame each. Once the body flows, a full socket is left to drain until the next frame.
void WebClient::Perform() {
    using Clock = std::chrono::steady_clock;
    const auto until = Clock::now() + kSendingShareOfFrame;
    int running = 0;
    curl_multi_perform(multi_, &running);
    while (running > 0 && (IsSending() || IsBeforeBody())) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        if (left.count() < 0) return;
        const int wait = IsBeforeBody() ? static_cast<int>(left.count()) : 0;
        int ready = 0;
        if (curl_multi_poll(multi_, nullptr, 0, wait, &ready) != CURLM_OK || ready == 0) return;
        curl_multi_perform(multi_, &running);
    }
}

bool WebClient::IsSending() const {
    return std::any_of(active_.begin(), active_.end(), [](const auto& entry) { return entry.second->IsSendingBody(); });
}

bool WebClient::IsBeforeBody() const {
    return std::any_of(active_.begin(), active_.end(), [](const auto& entry) { return entry.second->IsBeforeBody(); });
}

void WebClient::WaitForActivity(std::chrono::milliseconds longest) {
    curl_multi_poll(multi_, nullptr, 0, static_cast<int>(longest.count()), nullptr);
}

}  // namespace engine
