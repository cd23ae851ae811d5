/*
 * Makes a self-signed P-256 certificate for local TLS tests and writes it as a PEM file in its own
 * temporary folder. The key stays in memory for the server side. Fields and extensions are filled
 * in before signing, since the signature covers them.
 */
#include "tests/support/TestCertificate.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace testing_support {
namespace {

void Require(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test certificate: ") + what);
}

void AddExtension(X509* certificate, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The certificate is both issuer and subject here, as it signs itself; the "hash" key
    // identifier is worked out from the subject's public key, which must therefore be set earlier.
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    Require(extension != nullptr, "extension");
    X509_add_ext(certificate, extension, -1);
    // X509_add_ext stores a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

std::filesystem::path MakeTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorrix-cert-XXXXXX").string();
    Require(mkdtemp(pattern.data()) != nullptr, "temporary folder");
    return pattern;
}

}  // namespace

TestCertificate::TestCertificate()
    : key_(EVP_EC_gen("P-256"), &EVP_PKEY_free), certificate_(X509_new(), &X509_free) {
    Require(key_ && certificate_, "key or certificate allocation");
    X509* cert = certificate_.get();
    // Versions count from zero, so 2 means X.509 v3, which extensions require.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Starts an hour in the past to allow for clock differences, and ends 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24L * 3600L);
    X509_set_pubkey(cert, key_.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("localhost"), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    // Marked as an authority so that a client can be given this same certificate as its trusted
    // root.
    AddExtension(cert, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(cert, NID_key_usage, "critical,digitalSignature,keyCertSign");
    // Clients check the name or address they connect to against this list, so a test must use one
    // of these.
    AddExtension(cert, NID_subject_alt_name, "DNS:localhost,DNS:test.localhost,IP:127.0.0.1");
    AddExtension(cert, NID_subject_key_identifier, "hash");
    Require(X509_sign(cert, key_.get(), EVP_sha256()) > 0, "signing");

    folder_ = MakeTemporaryFolder();
    pemPath_ = folder_ / "service.pem";
    std::FILE* file = std::fopen(pemPath_.c_str(), "w");
    Require(file != nullptr, "writing the PEM");
    bool written = PEM_write_X509(file, cert) == 1;
    // Closed before the result is checked, so that a failed write does not leave the file open
    // when Require throws.
    std::fclose(file);
    Require(written, "writing the PEM");
}

TestCertificate::~TestCertificate() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

}  // namespace testing_support
