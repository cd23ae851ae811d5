#pragma once

#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ReceivedRequest.h"
#include "tests/support/TestCertificate.h"

namespace testing_support {

// What the renderer talks to in service mode, on 127.0.0.1 over HTTPS: the product API's export and scene
// records (X-Auth checked), the web site's scene link, the video file, and an object store that serves
// "<bucket>/<sceneId>/stage3d.fbx" only on a valid, unexpired Signature Version 4 presigned link.
class FakeRenderService {
public:
    static constexpr const char* kApiKey = "render-test-api-key";
    static constexpr const char* kAccessKeyId = "AKIDRENDERTEST";
    static constexpr const char* kSecretAccessKey = "render/test/secret/key";
    static constexpr const char* kRegion = "us-east-1";
    static constexpr const char* kBucket = "scan-archives";

    FakeRenderService(std::string sceneId, std::string video, std::string model);
    FakeRenderService(const FakeRenderService&) = delete;
    FakeRenderService& operator=(const FakeRenderService&) = delete;
    ~FakeRenderService();

    // "https://127.0.0.1:<port>".
    std::string Base() const;
    const std::filesystem::path& CaBundle() const { return certificate_.PemPath(); }
    // The object store's clock runs this much ahead (an older link reads as expired).
    void SetStoreClockAhead(std::chrono::seconds ahead) { storeClockAhead_ = ahead; }
    std::vector<ReceivedRequest> Received() const;

private:
    void Handle(const httplib::Request& request, httplib::Response& response);
    void ServeObject(const httplib::Request& request, httplib::Response& response);

    TestCertificate certificate_;
    httplib::SSLServer server_;
    std::thread thread_;
    int port_ = 0;
    std::string sceneId_;
    std::string video_;
    std::string model_;
    std::chrono::seconds storeClockAhead_{0};
    mutable std::mutex mutex_;
    std::vector<ReceivedRequest> received_;
};

}  // namespace testing_support
