/*
 * Builds a time-limited GET link without any network traffic. PresignGet chooses host and path,
 * writes the query, hashes the canonical request into a string to sign, and appends the HMAC of
 * that string to the link. The caller passes the time in, so equal inputs give an equal link.
 */
#include "engine/net/S3Presigner.h"

#include "engine/net/PercentEncoding.h"

#include <array>
#include <ctime>
#include <stdexcept>

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

namespace engine {

namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

Digest Sha256(std::string_view data) {
    Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return digest;
}

Digest HmacSha256(std::string_view key, std::string_view data) {
    Digest digest{};
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
              data.size(), digest.data(), &length))
        throw std::runtime_error("HMAC-SHA256 failed");
    return digest;
}

// Lets one digest's raw bytes serve as the next HMAC key. The view owns nothing, so the digest
// must outlive it.
std::string_view AsText(const Digest& digest) {
    return {reinterpret_cast<const char*>(digest.data()), digest.size()};
}

// Lowercase digits, as Signature Version 4 wants for hashes; percent-encoding uses uppercase ones.
std::string Hex(const Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (unsigned char byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0f]);
    }
    return hex;
}

// Each path segment is encoded; the slashes between them stay.
std::string EncodeKeyPath(std::string_view key) {
    std::string path;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = key.find('/', start);
        // For the last segment slash is npos, and substr cuts the oversized length to the end of
        // the key. "a b//c" gives "a%20b//c": an empty segment is kept, because it is part of the
        // object's name.
        path += PercentEncode(key.substr(start, slash - start));
        if (slash == std::string_view::npos) break;
        path += '/';
        start = slash + 1;
    }
    return path;
}

}  // namespace

S3Presigner::S3Presigner(std::string accessKeyId, std::string secretAccessKey, std::string region)
    : accessKeyId_(std::move(accessKeyId)), secretAccessKey_(std::move(secretAccessKey)), region_(std::move(region)) {}

std::string S3Presigner::AmzDate(std::chrono::system_clock::time_point time) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // Sixteen characters and the terminating zero.
    char text[17];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string S3Presigner::PresignGet(std::string_view bucket, std::string_view key, std::chrono::seconds expiresIn,
                                    std::chrono::system_clock::time_point now) const {
    if (expiresIn.count() < 1 || expiresIn > kLongestExpiry)
        throw std::invalid_argument("a presigned link lasts 1 second to 7 days");
    if (bucket.empty() || key.empty()) throw std::invalid_argument("a presigned link needs a bucket and a key");

    std::string scheme = "https://";
    std::string host;
    std::string path;
    if (endpoint_.empty()) {
        // The bucket is part of the host name here, so the path holds the key alone; in the
        // endpoint form below it leads the path instead.
        host = std::string(bucket) + (region_ == "us-east-1" ? ".s3.amazonaws.com" : ".s3." + region_ + ".amazonaws.com");
        path = "/" + EncodeKeyPath(key);
    } else {
        if (endpoint_.rfind(scheme, 0) != 0) throw std::invalid_argument("an object-store endpoint must be https");
        // What follows the scheme, port included, is signed as the host header. One trailing slash
        // is dropped, since the path brings its own.
        host = endpoint_.substr(scheme.size());
        if (!host.empty() && host.back() == '/') host.pop_back();
        path = "/" + PercentEncode(bucket) + "/" + EncodeKeyPath(key);
    }

    const std::string amzDate = AmzDate(now);
    // The first eight characters of amzDate are the UTC day. The same day goes into dateKey below,
    // and the two must agree.
    const std::string scope = amzDate.substr(0, 8) + "/" + region_ + "/s3/aws4_request";
    // Parameters in byte order of their names, as the canonical form wants.
    const std::string query = "X-Amz-Algorithm=AWS4-HMAC-SHA256&X-Amz-Credential=" +
                              PercentEncode(accessKeyId_ + "/" + scope) + "&X-Amz-Date=" + amzDate +
                              "&X-Amz-Expires=" + std::to_string(expiresIn.count()) + "&X-Amz-SignedHeaders=host";
    // The empty line ends the header list; the signed header names and the payload marker follow.
    // The store rebuilds this text from the request it receives, so path and query must be the
    // same strings that go into the link.
    const std::string canonicalRequest =
        "GET\n" + path + "\n" + query + "\nhost:" + host + "\n\nhost\nUNSIGNED-PAYLOAD";
    const std::string stringToSign =
        "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + Hex(Sha256(canonicalRequest));

    // Each digest keys the next HMAC: day, region, service, then the fixed ending. The order
    // matches the scope, and the final key is good for that scope only.
    const Digest dateKey = HmacSha256("AWS4" + secretAccessKey_, amzDate.substr(0, 8));
    const Digest regionKey = HmacSha256(AsText(dateKey), region_);
    const Digest serviceKey = HmacSha256(AsText(regionKey), "s3");
    const Digest signingKey = HmacSha256(AsText(serviceKey), "aws4_request");
    const std::string signature = Hex(HmacSha256(AsText(signingKey), stringToSign));

    // The signature comes last and outside query, as it cannot cover itself.
    return scheme + host + path + "?" + query + "&X-Amz-Signature=" + signature;
}

}  // namespace engine
