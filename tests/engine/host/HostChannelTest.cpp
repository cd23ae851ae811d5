/*
 * Drives the channel between the engine and its host in both directions. Incoming lines are parsed
 * as JSON messages and delivered during a frame to the receivers on one scene object, while
 * outgoing calls are written as one JSON line each. The tests feed it through a host double, real
 * pipes and a Unix socket, and read the results from a recording component, the log or the other
 * end. The channel is reached through static functions and so is shared by the tests, which is why
 * the fixture closes it after each one.
 */
#include "engine/host/HostChannel.h"
#include "engine/host/HostMessage.h"
#include "engine/host/HostMessageReceiver.h"
#include "engine/host/SocketHostTransport.h"
#include "engine/host/StdioHostTransport.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/EngineTest.h"
#include "tests/support/HostDouble.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

using namespace engine;
using testing_support::StepFrames;

namespace {

// Stands in for a game component: it keeps the messages it knows in order of arrival and returns
// false for the rest, which the channel logs as unknown. The message "throws" raises an exception
// instead, to show that delivery goes on after a failing handler.
class Recorder : public Behaviour, public HostMessageReceiver {
public:
    std::vector<std::pair<std::string, std::string>> received;
    bool ReceiveHostMessage(const std::string& message, const std::string& arg) override {
        if (message == "throws") throw std::runtime_error("handler broke");
        if (message != "known" && message != "other") return false;
        received.emplace_back(message, arg);
        return true;
    }
};

// Runs frames until the condition holds; a guard against a hang, not a measure of time.
bool StepUntil(const std::function<bool()>& done) {
    // The steady clock is not moved by changes of the system time, so the limit stays ten seconds.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        StepFrames(1);
        // The pause keeps the loop from spinning at full speed while input is still on its way.
        usleep(1000);
    }
    return true;
}

// Reads one line from a descriptor (test side of a pipe or socket), with the same hang guard.
std::string ReadLineFrom(int fd) {
    std::string line;
    char c = 0;
    while (true) {
        pollfd p{fd, POLLIN, 0};
        // Reading a single byte at a time leaves whatever follows the line end in the descriptor
        // for the next call. A timeout of ten seconds, an error or the end of input returns what
        // has come so far, so a lost line shows up as a failed comparison.
        if (poll(&p, 1, 10000) <= 0 || read(fd, &c, 1) != 1 || c == '\n') return line;
        line += c;
    }
}

void WriteAll(int fd, const std::string& text) {
    // A partial write counts as a failure, which is fine for the short texts used here. The
    // assertion returns from this helper only, not from the test that called it.
    ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
}

class HostChannelTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject* target = SceneObject::Create("Bridge");
        recorder = target->AddComponent<Recorder>();
    }
    void TearDown() override {
        // Closed before the engine is torn down, because the channel was opened on a scene object
        // of this test. This also runs after tests that closed the channel themselves or never
        // opened it, so Close must accept both.
        HostChannel::Close();
        EngineTest::TearDown();
    }
    Recorder* recorder = nullptr;
};

// One input line and what parsing should make of it; message and arg are compared only when the
// line is valid.
struct ParseCase {
    const char* line;
    bool valid;
    const char* message;
    const char* arg;
};

TEST(HostMessageTest, ReadsObjectsWithAMessageAndRejectsEverythingElse) {
    const ParseCase cases[] = {
        {R"({"message":"deleteScan","arg":"success"})", true, "deleteScan", "success"},
        {R"({"arg":"x","message":"m","extra":1})", true, "m", "x"},
        {R"({"message":"m"})", true, "m", ""},
        {R"({"message":"m","arg":"{\"a\":\"b\"}"})", true, "m", R"({"a":"b"})"},
        {"not json", false, "", ""},
        {R"({"message":"m")", false, "", ""},
        {R"(["message","m"])", false, "", ""},
        {R"({"arg":"x"})", false, "", ""},
        {R"({"message":3,"arg":"x"})", false, "", ""},
        {R"({"message":"m","arg":7})", false, "", ""},
        {"", false, "", ""},
    };
    for (const ParseCase& c : cases) {
        const auto parsed = HostMessage::Parse(c.line);
        // Asserted rather than expected, since the branches below read the value or the error
        // according to c.valid.
        ASSERT_EQ(parsed.ok(), c.valid) << c.line;
        if (c.valid) {
            EXPECT_EQ(parsed->message, c.message);
            EXPECT_EQ(parsed->arg, c.arg);
        } else {
            EXPECT_FALSE(parsed.error().empty()) << c.line;
        }
    }
}

TEST(HostCallTest, WritesOneLineWithTextsAsStringsAndFlagsAsBooleansInOrder) {
    const HostCall call{"setUploadPrivacy", "com.example.UnityHolderActivity", {std::string("287354"), true}};
    EXPECT_EQ(call.ToJsonLine(),
              R"({"call":"setUploadPrivacy","class":"com.example.UnityHolderActivity","args":["287354",true]})");
    const HostCall none{"hideUnityView", "c.UnityHolderActivity", {}};
    EXPECT_EQ(none.ToJsonLine(), R"({"call":"hideUnityView","class":"c.UnityHolderActivity","args":[]})");
    const HostCall quoted{"renameScan", "c", {std::string("1"), std::string("a \"b\"\nc")}};
    // The line end is what separates calls, so one inside an argument must be escaped or the host
    // would see two broken lines.
    EXPECT_EQ(quoted.ToJsonLine().find('\n'), std::string::npos);
}

TEST_F(HostChannelTest, DeliversOnTheMainLoopInArrivalOrderAndSkipsBadLinesWithTheirNumber) {
    testing_support::HostDouble host(recorder->sceneObject());
    host.Send("known", "1");
    host.SendLine("{broken");
    host.SendLine(R"({"arg":"no name"})");
    host.Send("unheard", "x");
    host.Send("other", "2");
    host.Send("throws", "x");
    host.Send("known", "3");
    EXPECT_TRUE(recorder->received.empty()) << "nothing is delivered outside the frame loop";
    StepFrames(1);
    const std::vector<std::pair<std::string, std::string>> expected = {{"known", "1"}, {"other", "2"}, {"known", "3"}};
    EXPECT_EQ(recorder->received, expected);
    EXPECT_TRUE(Logged("Host input line 2 skipped: not valid JSON"));
    EXPECT_TRUE(Logged("Host input line 3 skipped: no \"message\" text"));
    EXPECT_TRUE(Logged("Host input line 4 skipped: unknown message 'unheard'"));
    EXPECT_TRUE(Logged("host message throws failed: handler broke"));
    EXPECT_FALSE(Logged("line 6 skipped")) << "a handler that throws knew its message";
}

// Adds components to its own object while a message is delivered.
class Grower : public Behaviour, public HostMessageReceiver {
public:
    bool ReceiveHostMessage(const std::string& message, const std::string&) override {
        if (message != "grow") return false;
        // Sixty-four additions are enough to make a growing list reallocate, which would break a
        // delivery loop that held iterators or references into it.
        for (int i = 0; i < 64; ++i) sceneObject().AddComponent<Recorder>();
        return true;
    }
};

TEST_F(HostChannelTest, AHandlerMayAddComponentsWhileItsMessageIsDelivered) {
    SceneObject& target = recorder->sceneObject();
    target.AddComponent<Grower>();
    // Added after the Grower, so it comes later in the component order and would be the one missed
    // if delivery stopped early.
    Recorder* after = target.AddComponent<Recorder>();
    testing_support::HostDouble host(target);
    host.Send("grow", "");
    host.Send("known", "1");
    StepFrames(1);
    EXPECT_FALSE(Logged("skipped"));
    const std::vector<std::pair<std::string, std::string>> expected = {{"known", "1"}};
    EXPECT_EQ(after->received, expected) << "a receiver after the one that added components still hears";
    // One Recorder from SetUp, the one added after the Grower and the 64 it added itself make 66.
    EXPECT_EQ(target.GetComponents<Recorder>().size(), 66u);
}

TEST_F(HostChannelTest, AMessageWithoutItsObjectIsLoggedAndSkipped) {
    SceneObject* elsewhere = SceneObject::Create("Elsewhere");
    testing_support::HostDouble host(*elsewhere);
    SceneObject::Destroy(elsewhere);
    // A frame passes before the message is sent, so the destroyed object is gone when the line is
    // delivered.
    StepFrames(1);
    host.Send("known", "1");
    StepFrames(1);
    EXPECT_TRUE(recorder->received.empty());
    EXPECT_TRUE(Logged("Host input line 1 skipped: no active object 'Elsewhere' takes host messages"));
}

TEST_F(HostChannelTest, CallsWithoutAHostFail) {
    EXPECT_FALSE(HostChannel::IsOpen());
    EXPECT_THROW(HostChannel::Call({"rateScan", "c", {std::string("1")}}), HostCallError);
}

TEST_F(HostChannelTest, PipesCarryLinesBothWaysAndTheEndOfInputIsNoError) {
    // The engine reads from in[0] and writes to out[1]; the test plays the host at in[1] and
    // out[0].
    int in[2];
    int out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    // The channel passes its own line handler to this factory, which builds the transport around
    // it.
    HostChannel::Open([&](HostTransport::LineHandler onLine) {
        return std::make_unique<StdioHostTransport>(std::move(onLine), in[0], out[1]);
    },
                      recorder->sceneObject());
    // Three lines in one write: the first ends in \r\n, the second is not JSON and the third is
    // ended only by the closing of the pipe.
    WriteAll(in[1], "{\"message\":\"known\",\"arg\":\"a\"}\r\nnope\n{\"message\":\"other\",\"arg\":\"b\"}");
    close(in[1]);  // the last line has no line end; the host is gone after it
    ASSERT_TRUE(StepUntil([&] { return recorder->received.size() == 2; }));
    EXPECT_EQ(recorder->received[0], std::make_pair(std::string("known"), std::string("a")));
    EXPECT_EQ(recorder->received[1], std::make_pair(std::string("other"), std::string("b")));
    EXPECT_TRUE(Logged("Host input line 2 skipped: not valid JSON"));

    // The input has ended by now, yet calls still go out, as the two directions use separate
    // pipes.
    HostChannel::Call({"deleteScan", "p.UnityHolderActivity", {std::string("9")}});
    EXPECT_EQ(ReadLineFrom(out[0]), R"({"call":"deleteScan","class":"p.UnityHolderActivity","args":["9"]})");
    // The channel is closed first so that the transport has stopped using in[0] and out[1] before
    // the test closes them.
    HostChannel::Close();
    close(in[0]);
    close(out[0]);
    close(out[1]);
}

// Adds a socket path in a folder named after the process id, so test processes running at the same
// time do not share a socket.
class HostSocketTest : public HostChannelTest {
protected:
    void SetUp() override {
        HostChannelTest::SetUp();
        folder = std::filesystem::temp_directory_path() / ("quorrix-host-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = folder / "host.sock";
    }
    void TearDown() override {
        // The base teardown closes the channel before the folder holding its socket is removed.
        HostChannelTest::TearDown();
        std::filesystem::remove_all(folder);
    }
    // Connects as a host would and returns the descriptor, which the caller must close, or -1 when
    // nothing accepts the connection.
    int Connect() const {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // snprintf keeps the path within sun_path and ends it with a zero; a temporary folder with
        // a very long name would be cut and the connect would miss the socket.
        std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", path.c_str());
        if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
            close(fd);
            return -1;
        }
        return fd;
    }
    std::filesystem::path folder;
    std::filesystem::path path;
};

TEST_F(HostSocketTest, TheSocketIsOwnerOnlyAndCarriesLinesBothWays) {
    HostChannel::OpenSocket(path, recorder->sceneObject());
    struct stat info {};
    // lstat does not follow links, so this looks at the entry at the path itself.
    ASSERT_EQ(lstat(path.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // An open channel is not enough for a call: until a host has connected there is nobody to
    // write to.
    EXPECT_THROW(HostChannel::Call({"rateScan", "c", {std::string("1")}}), HostCallError) << "no host connected";
    const int host = Connect();
    ASSERT_GE(host, 0);
    WriteAll(host, "{\"message\":\"known\",\"arg\":\"over the socket\"}\n");
    // Once its line has arrived the host is known to be connected, so the call below has a
    // receiver.
    ASSERT_TRUE(StepUntil([&] { return recorder->received.size() == 1; }));
    EXPECT_EQ(recorder->received[0].second, "over the socket");
    HostChannel::Call({"hideUnityView", "c.UnityHolderActivity", {}});
    EXPECT_EQ(ReadLineFrom(host), R"({"call":"hideUnityView","class":"c.UnityHolderActivity","args":[]})");
    close(host);

    // A host that left may be followed by another, whose lines are numbered afresh.
    const int next = Connect();
    ASSERT_GE(next, 0);
    WriteAll(next, "bad\n");
    ASSERT_TRUE(StepUntil([&] { return Logged("Host input line 1 skipped: not valid JSON"); }));
    close(next);
    HostChannel::Close();
    EXPECT_FALSE(std::filesystem::exists(path)) << "the socket file goes with the channel";
}

TEST_F(HostSocketTest, APathTakenByAnotherFileIsLeftAlone) {
    // The temporary stream closes here, so the text is on disk before the channel tries the path.
    std::ofstream(path) << "keep me";
    EXPECT_THROW(HostChannel::OpenSocket(path, recorder->sceneObject()), std::system_error);
    std::ifstream kept(path);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ(text, "keep me");
    EXPECT_FALSE(HostChannel::IsOpen());
}

}  // namespace
