/*
 * Checks what SocketHostTransport does when its path already holds a socket. One with a live
 * listener is refused and left in place, while one whose program has gone is replaced. Each test
 * works in a folder named after the process id, which is removed afterwards.
 */
#include "engine/host/SocketHostTransport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

namespace {

class SocketHostTransportTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() / ("quorrix-socket-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = folder / "host.sock";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static void IgnoreLines(long, std::string) {}

    std::filesystem::path folder;
    std::filesystem::path path;
};

TEST_F(SocketHostTransportTest, ALiveSocketOfAnotherProgramIsNotTakenOver) {
    engine::SocketHostTransport first(path, IgnoreLines);
    try {
        engine::SocketHostTransport second(path, IgnoreLines);
        // FAIL returns from the test, so the catch below handles only what the constructor throws.
        FAIL() << "the second transport took the path of a listening one";
    } catch (const std::system_error& e) {
        // The code is compared as well as the text, since callers can tell this case from other
        // system errors by it.
        EXPECT_EQ(e.code().value(), EADDRINUSE);
        EXPECT_NE(std::string(e.what()).find("in use by a running program"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(std::filesystem::exists(path)) << "the first program's socket stays";
}

TEST_F(SocketHostTransportTest, ASocketLeftBehindByAnEndedProgramIsReplaced) {
    // A bound socket whose listener is gone: what a crashed run leaves.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // One byte less than the field is copied; the address was zeroed above, so the path stays
    // terminated.
    path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    // Closing a bound socket leaves its file behind, which gives a path where nothing listens.
    close(stale);
    ASSERT_TRUE(std::filesystem::is_socket(path));

    engine::SocketHostTransport transport(path, IgnoreLines);
    EXPECT_TRUE(std::filesystem::is_socket(path));
}

}  // namespace
