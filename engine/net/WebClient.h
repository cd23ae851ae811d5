#pragma once

#include "engine/core/SystemState.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

typedef void CURLM;
typedef void CURL;

namespace engine {

class Runtime;
class WebRequest;

// Runs the transfers of many WebRequests on one libcurl multi handle, on the caller's thread.
// Completion handlers are called from Poll.
class WebClient {
public:
    // The running runtime's client, made at its first use.
    static WebClient& Shared();
    // The runtime's step at the start of the frame: polls the shared client once it has been made.
    static void PollShared();

    // The CA bundle starts from the setting "ca_bundle" (environment variable QUORRIX_CA_BUNDLE).
    WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;
    ~WebClient();

    // A PEM file of trusted certificates used instead of the system's; empty = the system's.
    void SetCaBundle(std::string path) { caBundle_ = std::move(path); }
    const std::string& CaBundle() const { return caBundle_; }

    // Advances every transfer without blocking and completes the finished ones.
    void Poll();
    // Blocks until a transfer's socket is ready or the time is up; lets a loop with nothing else to do sleep.
    void WaitForActivity(std::chrono::milliseconds longest);
    std::size_t ActiveCount() const { return active_.size() + completing_.size(); }

private:
    friend class Runtime;
    friend class WebRequest;

    static SystemState NewSystem();

    // Performs the transfers; while a body is going out, again as long as its socket takes more, and before it,
    // again as the peer answers, within a share of the frame.
    void Perform();
    bool IsSending() const;
    bool IsBeforeBody() const;
    void Start(WebRequest& request);
    void Forget(WebRequest& request);

    CURLM* multi_ = nullptr;
    std::string caBundle_;
    std::unordered_map<CURL*, WebRequest*> active_;
    // Finished in this Poll, handlers not yet called; a handler may destroy a later one.
    std::vector<std::pair<WebRequest*, int>> completing_;
};

}  // namespace engine
