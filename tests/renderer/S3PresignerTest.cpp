#include "engine/net/S3Presigner.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using std::chrono::seconds;
using std::chrono::system_clock;

// AWS's published example of a presigned GET (Amazon S3 API reference, "Authenticating Requests: Using Query
// Parameters"): examplebucket/test.txt, 24 May 2013 00:00:00 UTC, valid 86400 s, us-east-1.
const system_clock::time_point kExampleTime{seconds{1369353600}};

TEST(S3PresignerTest, MatchesAwsPublishedExample) {
    const engine::S3Presigner presigner("AKIAIOSFODNN7EXAMPLE", "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY", "us-east-1");
    EXPECT_EQ(presigner.PresignGet("examplebucket", "test.txt", seconds{86400}, kExampleTime),
              "https://examplebucket.s3.amazonaws.com/test.txt"
              "?X-Amz-Algorithm=AWS4-HMAC-SHA256"
              "&X-Amz-Credential=AKIAIOSFODNN7EXAMPLE%2F20130524%2Fus-east-1%2Fs3%2Faws4_request"
              "&X-Amz-Date=20130524T000000Z&X-Amz-Expires=86400&X-Amz-SignedHeaders=host"
              "&X-Amz-Signature=aeeed9bbccd4d02ee5c0109b86d86835f995330da4c265957d157751f604d404");
}

TEST(S3PresignerTest, OtherRegionsUseTheirRegionalHostAndScope) {
    const engine::S3Presigner presigner("AKID", "secret", "eu-west-1");
    const std::string link = presigner.PresignGet("bucket", "12/stage3d.fbx", seconds{120}, kExampleTime);
    EXPECT_EQ(link.rfind("https://bucket.s3.eu-west-1.amazonaws.com/12/stage3d.fbx?", 0), 0u) << link;
    EXPECT_NE(link.find("%2Feu-west-1%2Fs3%2Faws4_request"), std::string::npos);
    EXPECT_NE(link.find("&X-Amz-Expires=120&"), std::string::npos);
}

TEST(S3PresignerTest, AnEndpointGivesPathStyleLinksWithTheKeyEncoded) {
    engine::S3Presigner presigner("AKID", "secret", "us-east-1");
    presigner.SetEndpoint("https://localhost:8443");
    const std::string link = presigner.PresignGet("archives", "a b/c?d.fbx", seconds{120}, kExampleTime);
    EXPECT_EQ(link.rfind("https://localhost:8443/archives/a%20b/c%3Fd.fbx?X-Amz-Algorithm=", 0), 0u) << link;
}

TEST(S3PresignerTest, RefusesWhatSignatureVersion4CannotExpress) {
    engine::S3Presigner presigner("AKID", "secret", "us-east-1");
    EXPECT_THROW(presigner.PresignGet("b", "k", seconds{0}, kExampleTime), std::invalid_argument);
    EXPECT_THROW(presigner.PresignGet("b", "k", seconds{604801}, kExampleTime), std::invalid_argument);
    EXPECT_THROW(presigner.PresignGet("", "k", seconds{60}, kExampleTime), std::invalid_argument);
    presigner.SetEndpoint("http://localhost:80");
    EXPECT_THROW(presigner.PresignGet("b", "k", seconds{60}, kExampleTime), std::invalid_argument);
}

}  // namespace
