/*
 * Sets up and runs a mosquitto process for a test. The constructor picks ports, writes the access
 * rules, password file and configuration into the temporary folder, and then calls Start, which
 * launches the broker and polls until its listeners accept connections. Stop and Start work on the
 * same pid_, and a restart reuses the same configuration and ports. The constructor does not
 * report a failed start itself; running() or a later Start tells.
 */
#include "tests/support/MessageBroker.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <openssl/pem.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <fstream>
#include <random>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {
namespace {

sockaddr_in Loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// Binding to port 0 makes the kernel choose an unused port, which getsockname then reads back. The
// socket is closed again so that the broker can bind the port itself.
int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(0);
    socklen_t length = sizeof(address);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    close(fd);
    return ntohs(address.sin_port);
}

bool Accepts(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = Loopback(port);
    const bool connected = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return connected;
}

// Takes the arguments by value because argv holds pointers into these strings, which must stay
// alive and writable until the call returns. The program is looked up on PATH; -1 means it could
// not be started.
pid_t Spawn(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

}  // namespace

MessageBroker::MessageBroker(const TestCertificate* tlsCertificate)
    : servicePassword_("service-" + std::to_string(std::random_device{}())), port_(FreePort()) {
    const auto path = [this](const char* name) { return (folder_.path() / name).string(); };
    // Rules ahead of the "user" line hold for clients without a login. In the pattern, %c stands
    // for the client id, so a client "abc" may read /devices/abc.
    std::ofstream(path("acl")) << "topic read /topics/all\n"
                                  "pattern read /devices/%c\n"
                                  "user "
                               << serviceUser << "\ntopic write /#\n";
    const pid_t passwords = Spawn({"mosquitto_passwd", "-b", "-c", path("passwords"), serviceUser, servicePassword_});
    int status = 0;
    // The password file has to be complete before the broker starts and reads it.
    if (passwords > 0) waitpid(passwords, &status, 0);
    // Started as root, mosquitto would become its own user, who cannot read the test's folder.
    const passwd* user = getpwuid(getuid());
    std::ofstream(path("mosquitto.conf")) << "user " << (user ? user->pw_name : "root") << "\n"
                                          << "listener " << port_ << " 127.0.0.1\n"
                                          << "allow_anonymous true\n"
                                          << "password_file " << path("passwords") << "\n"
                                          << "acl_file " << path("acl") << "\n"
                                          << "persistence false\n"
                                          << "log_dest file " << path("broker.log") << "\n";
    if (tlsCertificate) {
        tlsPort_ = FreePort();
        {
            // The file is closed at the end of this block, which flushes the key to disk before
            // Start. Without a cipher the key is written unencrypted, so the broker needs no
            // passphrase to load it.
            std::unique_ptr<FILE, decltype(&std::fclose)> key(std::fopen(path("key.pem").c_str(), "w"), &std::fclose);
            if (key) PEM_write_PrivateKey(key.get(), tlsCertificate->Key(), nullptr, nullptr, 0, nullptr, nullptr);
        }
        // Appended last, because certfile and keyfile apply to the listener they follow; the first
        // listener stays plain.
        std::ofstream(path("mosquitto.conf"), std::ios::app) << "listener " << tlsPort_ << " 127.0.0.1\n"
                                                             << "certfile " << tlsCertificate->PemPath().string() << "\n"
                                                             << "keyfile " << path("key.pem") << "\n";
    }
    Start();
}

MessageBroker::~MessageBroker() { Stop(); }

std::string MessageBroker::Address() const { return "127.0.0.1:" + std::to_string(port_); }

void MessageBroker::Stop() {
    // A pid of -1 passed to kill would signal every process the user may signal, so nothing is
    // sent unless a broker was started.
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    // Waits for the process to be gone, so that it leaves no zombie and its port is released
    // before a restart.
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

bool MessageBroker::Start() {
    Stop();
    pid_ = Spawn({"mosquitto", "-c", (folder_.path() / "mosquitto.conf").string()});
    // The deadline only guards against a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
        // With a certificate, both listeners must answer before the broker counts as ready.
        if (Accepts(port_) && (tlsPort_ == 0 || Accepts(tlsPort_))) return true;
        int status = 0;
        // A broker that exited on its own, for example over a bad configuration, is reaped here;
        // pid_ = -1 then ends the loop without waiting for the deadline.
        if (waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After a timeout pid_ is still set, so Stop can end the process.
    return false;
}

}  // namespace testing_support
