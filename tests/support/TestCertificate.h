#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <filesystem>
#include <memory>

namespace testing_support {

// A self-signed certificate for "localhost", "test.localhost" and 127.0.0.1, made when the test starts.
// Its PEM is written to a fresh temporary folder so clients can be given it as their CA bundle.
class TestCertificate {
public:
    TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;
    ~TestCertificate();

    X509* Certificate() const { return certificate_.get(); }
    EVP_PKEY* Key() const { return key_.get(); }
    const std::filesystem::path& PemPath() const { return pemPath_; }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
    std::unique_ptr<X509, decltype(&X509_free)> certificate_;
    std::filesystem::path folder_;
    std::filesystem::path pemPath_;
};

}  // namespace testing_support
