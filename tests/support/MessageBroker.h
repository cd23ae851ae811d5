#pragma once

#include <filesystem>
#include <string>
#include <sys/types.h>

#include "tests/support/TempFolder.h"
#include "tests/support/TestCertificate.h"

namespace testing_support {

// A mosquitto broker of the test's own on a free port of 127.0.0.1, with its own configuration: devices
// connect without a login and may only read their token's topic ("/devices/<client id>") and "/topics/all";
// the service logs in as `serviceUser` and may publish anywhere. Stopped (and its folder removed) at the end.
// Given a certificate, it also listens on a second port over TLS with that certificate.
class MessageBroker {
public:
    static constexpr const char* serviceUser = "service";

    explicit MessageBroker(const TestCertificate* tlsCertificate = nullptr);
    ~MessageBroker();
    MessageBroker(const MessageBroker&) = delete;
    MessageBroker& operator=(const MessageBroker&) = delete;

    bool running() const { return pid_ > 0; }
    int Port() const { return port_; }
    // The TLS listener's port; 0 without one.
    int TlsPort() const { return tlsPort_; }
    // "127.0.0.1:<port>", the form of the app's broker setting.
    std::string Address() const;
    const std::string& ServicePassword() const { return servicePassword_; }

    // Ends the broker and starts it again on the same port; true once it accepts connections.
    void Stop();
    bool Start();

private:
    TempFolder folder_;
    std::string servicePassword_;
    int port_ = 0;
    int tlsPort_ = 0;
    pid_t pid_ = -1;
};

}  // namespace testing_support
