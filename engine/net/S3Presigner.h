#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace engine {

// Presigned object-store GET links in the AWS Signature Version 4 query-string form (HMAC-SHA256, signed
// header "host", unsigned payload). Dates are UTC.
class S3Presigner {
public:
    // Longest validity Signature Version 4 allows.
    static constexpr std::chrono::seconds kLongestExpiry{604800};

    S3Presigner(std::string accessKeyId, std::string secretAccessKey, std::string region);

    // Without an endpoint the link is AWS's virtual-hosted form "https://<bucket>.s3[.<region>].amazonaws.com/<key>".
    // With one ("https://host[:port]", e.g. a compatible store) it is path-style: "<endpoint>/<bucket>/<key>".
    void SetEndpoint(std::string endpoint) { endpoint_ = std::move(endpoint); }

    // Throws std::invalid_argument for an expiry outside 1 s .. 7 days, an empty bucket or key, or an endpoint
    // that is not https.
    std::string PresignGet(std::string_view bucket, std::string_view key, std::chrono::seconds expiresIn,
                           std::chrono::system_clock::time_point now) const;

    // "20130524T000000Z".
    static std::string AmzDate(std::chrono::system_clock::time_point time);

private:
    std::string accessKeyId_;
    std::string secretAccessKey_;
    std::string region_;
    std::string endpoint_;
};

}  // namespace engine
