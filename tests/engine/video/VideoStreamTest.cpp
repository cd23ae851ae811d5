/*
 * Makes a certificate and a 20-frame clip once for the suite, serves the clip over TLS on a
 * loopback port from a background thread, and checks that the player opens the link when it is
 * given that certificate and refuses it otherwise. The certificates are set on the VideoPlayer
 * class, not on one player, so each test sets them before Prepare.
 */
#include "engine/core/Log.h"
#include "engine/media/Mp4Encoder.h"
#include "engine/video/VideoPlayer.h"
#include "tests/engine/video/FramePattern.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/engine/video/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <thread>

namespace engine {
namespace {

// A clip served over https from 127.0.0.1 with a certificate made for the test.
class VideoStreamTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = std::make_unique<test::TempFolder>();
        bool ok = false;
        // The address is also written as an IP subjectAltName, since the link names the server by
        // address and certificate checks compare that entry with it.
        test::RunProgram("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1"
                         " -addext subjectAltName=IP:127.0.0.1 -keyout " + test::Quoted(folder_->File("key.pem")) +
                             " -out " + test::Quoted(folder_->File("cert.pem")),
                         ok);
        ASSERT_TRUE(ok) << "openssl could not make the test certificate";

        const std::filesystem::path served = folder_->Path() / "served";
        std::filesystem::create_directory(served);
        Mp4EncoderSettings settings;
        settings.width = 160;
        settings.height = 120;
        settings.folder = served;
        std::string clip;
        // The path arrives through this callback and clip stays empty on an error. It has to be
        // filled by the time Dispose returns, because the check follows at once.
        Mp4Encoder encoder(settings, [&clip](const Result<std::string>& path) { clip = path.value_or(""); });
        for (int frame = 0; frame < 20; ++frame) encoder.CommitFrame(test::PatternFrame(160, 120, frame), frame / 30.0);
        encoder.Dispose();
        ASSERT_FALSE(clip.empty());

        server_ = std::make_unique<httplib::SSLServer>(folder_->File("cert.pem").c_str(),
                                                       folder_->File("key.pem").c_str());
        server_->set_mount_point("/", served.string());
        // Binding before the thread starts makes the port known here, so url_ is complete before a
        // test runs.
        const int port = server_->bind_to_any_port("127.0.0.1");
        ASSERT_GT(port, 0);
        url_ = "https://127.0.0.1:" + std::to_string(port) + "/" + std::filesystem::path(clip).filename().string();
        serverThread_ = std::thread([] { server_->listen_after_bind(); });
    }
    static void TearDownTestSuite() {
        // stop() makes listen_after_bind return, which lets join end. The server is destroyed
        // after that, because the thread uses it until then.
        server_->stop();
        serverThread_.join();
        server_.reset();
        VideoPlayer::SetTrustedCertificates("");
        folder_.reset();
    }

    static inline std::unique_ptr<test::TempFolder> folder_;
    static inline std::unique_ptr<httplib::SSLServer> server_;
    static inline std::thread serverThread_;
    static inline std::string url_;
};

TEST_F(VideoStreamTest, PlaysAnHttpsLinkFromATrustedServer) {
    VideoPlayer::SetTrustedCertificates(folder_->File("cert.pem"));
    VideoPlayer player;
    player.SetUrl(url_);
    player.Prepare();
    ASSERT_TRUE(player.IsPrepared());
    EXPECT_EQ(player.FrameCount(), 20u);
    // Jumps forward and backward; each picture must carry the number that PatternFrame drew into
    // it.
    for (int frame : {3, 17, 1}) {
        player.SetFrame(frame);
        EXPECT_EQ(test::ReadFrameNumber(player.Pixels(), player.Width(), player.Height()), frame);
    }
}

TEST_F(VideoStreamTest, RefusesAServerItCannotVerify) {
    VideoPlayer::SetTrustedCertificates("");
    VideoPlayer player;
    int errors = 0;
    player.errorReceived.Subscribe([&errors](VideoPlayer&, const std::string&) { ++errors; });
    player.SetUrl(url_);
    Log::SetConsoleEnabled(false);
    player.Prepare();
    Log::SetConsoleEnabled(true);
    EXPECT_EQ(errors, 1);
    EXPECT_FALSE(player.IsPrepared());
}

}  // namespace
}  // namespace engine
