/*
 * Sends real HTTPS requests to a local fake service and checks both ends: what the request object
 * reports and what the service received. Nothing moves unless the client is polled, so tests send
 * a request and then drive the client in a loop until a condition holds. The service is shared by
 * the whole suite, while each test gets its own client. Besides plain answers, the tests cover
 * form and file uploads, the split between network and HTTP errors, progress, overlapping
 * transfers, and who may destroy a request and when.
 */
#include "engine/net/WebRequest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/net/WebClient.h"
#include "tests/support/FakeService.h"

namespace {

using engine::WebClient;
using engine::WebForm;
using engine::WebRequest;
using testing_support::FakeService;

class WebRequestTest : public ::testing::Test {
protected:
    // One service is started for the suite instead of one for each test, so whatever it records
    // must be cleared between tests.
    static void SetUpTestSuite() { service = new FakeService(); }
    static void TearDownTestSuite() {
        delete service;
        service = nullptr;
    }
    void SetUp() override {
        // The client has to know the service's certificate authority before anything is sent, or
        // the HTTPS connection would be refused.
        client.SetCaBundle(service->CaBundle().string());
        service->ClearReceived();
    }

    // Polls the way the frame loop does, sleeping on the sockets between frames.
    void RunUntil(const std::function<bool()>& finished) {
        // The limit turns a stuck transfer into a failure. With waits of up to 5 ms, 5000 rounds
        // come to about 25 seconds.
        for (int frame = 0; frame < 5000 && !finished(); ++frame) {
            client.Poll();
            if (!finished()) client.WaitForActivity(std::chrono::milliseconds(5));
        }
        // An ASSERT only leaves the function it stands in, so the calling test goes on after this
        // failure.
        ASSERT_TRUE(finished()) << "the transfer never finished";
    }
    void Run(WebRequest& request) {
        int completions = 0;
        // The counter is a local captured by reference. That works because the loop below runs
        // until the request is done, and the handler must have been called exactly once by then.
        request.Send(client, [&](WebRequest&) { ++completions; });
        RunUntil([&] { return request.IsDone(); });
        EXPECT_EQ(completions, 1);
    }

    static FakeService* service;
    WebClient client;
};

FakeService* WebRequestTest::service = nullptr;

TEST_F(WebRequestTest, GetSendsHeadersAndReadsTheAnswer) {
    auto request = WebRequest::Get(service->Url("/test/small?a=1"));
    request->SetRequestHeader("Authorization", "Bearer abc");
    Run(*request);

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_EQ(request->Text(), "ok");
    ASSERT_EQ(request->Data().size(), 2u);
    EXPECT_EQ(request->Data()[0], 'o');
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_FALSE(request->IsHttpError());
    EXPECT_EQ(request->Error(), "");
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0f);

    auto received = service->ReceivedAt("/test/small");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "GET");
    EXPECT_EQ(received[0].rawQuery, "a=1");
    EXPECT_EQ(received[0].Header("authorization"), "Bearer abc");
}

TEST_F(WebRequestTest, FormPostSendsEncodedFieldsInOrder) {
    WebForm form;
    // The values hold &, =, +, % and a space, which have a meaning of their own in form encoding.
    // They must come back unchanged once the service has decoded them.
    form.AddField("username", "a&b=c");
    form.AddField("password", "p w+%");
    form.AddField("device", "desktop-linux");
    auto request = WebRequest::Post(service->Url("/test/small"), form);
    Run(*request);

    auto received = service->ReceivedAt("/test/small");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].Header("content-type"), "application/x-www-form-urlencoded");
    // Compares the list of pairs as a whole, so a changed order fails too.
    EXPECT_EQ(received[0].fields, (testing_support::ReceivedRequest::Pairs{
                                      {"username", "a&b=c"}, {"password", "p w+%"}, {"device", "desktop-linux"}}));
}

TEST_F(WebRequestTest, MultipartPostSendsFieldsAndFilesFromMemoryAndDisk) {
    // The length is given because the data begins with a zero byte; built from the bare literal,
    // the string would be empty. The zero, 0xFF and line break bytes show that the content is sent
    // as it is.
    std::string binary("\x00\x01\xFFPNG\r\n", 8);
    std::filesystem::path onDisk = std::filesystem::temp_directory_path() / "quorrix-net-upload.bin";
    std::ofstream(onDisk, std::ios::binary) << "file on disk";

    WebForm form;
    form.AddField("note", "first");
    form.AddBinaryData("fileUpload", binary, "clip.mp4", "video/mp4");
    form.AddFile("second", onDisk, "renamed.txt", "text/plain");
    auto request = WebRequest::Post(service->Url("/test/small"), form);
    Run(*request);
    // Removed only after the transfer has ended, so the file is there whenever the upload reads
    // it.
    std::filesystem::remove(onDisk);

    EXPECT_EQ(request->ResponseCode(), 200);
    EXPECT_FLOAT_EQ(request->UploadProgress(), 1.0f);
    auto received = service->ReceivedAt("/test/small");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].Header("content-type").starts_with("multipart/form-data"));
    EXPECT_EQ(received[0].Field("note"), "first");
    ASSERT_EQ(received[0].files.size(), 2u);
    EXPECT_EQ(received[0].files[0].name, "fileUpload");
    EXPECT_EQ(received[0].files[0].fileName, "clip.mp4");
    EXPECT_EQ(received[0].files[0].contentType, "video/mp4");
    EXPECT_EQ(received[0].files[0].content, binary);
    EXPECT_EQ(received[0].files[1].name, "second");
    // The service sees the name given to AddFile, not the name of the file on disk.
    EXPECT_EQ(received[0].files[1].fileName, "renamed.txt");
    EXPECT_EQ(received[0].files[1].contentType, "text/plain");
    EXPECT_EQ(received[0].files[1].content, "file on disk");
}

TEST_F(WebRequestTest, StatusOf400OrMoreIsAnHttpErrorWithItsBody) {
    struct Case {
        std::string path;
        long code;
        std::string body;
    };
    // The query tells the service which body to send, in percent-encoded form:
    // %7B%22code%22%3A%22x%22%7D is {"code":"x"}.
    const Case cases[] = {
        {"/test/status/404", 404, ""},
        {"/test/status/403?body=%7B%22code%22%3A%22x%22%7D", 403, R"({"code":"x"})"},
        {"/test/status/502?body=Bad%20Gateway&type=text/html", 502, "Bad Gateway"},
    };
    for (const Case& each : cases) {
        auto request = WebRequest::Get(service->Url(each.path));
        Run(*request);
        EXPECT_TRUE(request->IsHttpError()) << each.path;
        EXPECT_FALSE(request->IsNetworkError()) << each.path;
        EXPECT_EQ(request->ResponseCode(), each.code) << each.path;
        EXPECT_EQ(request->Text(), each.body) << each.path;
        // The wording of the error is left open; only the status number has to be in it.
        EXPECT_TRUE(request->Error().find(std::to_string(each.code)) != std::string::npos) << request->Error();
    }
}

TEST_F(WebRequestTest, NoAnswerOrAShortAnswerIsANetworkError) {
    // A port that was free a moment ago: nothing listens there.
    int closedPort = 0;
    {
        FakeService gone;
        closedPort = gone.Port();
    }
    const std::string urls[] = {
        service->Url("/test/drop"),
        service->Url("/test/short"),
        "https://127.0.0.1:" + std::to_string(closedPort) + "/",
    };
    for (const std::string& url : urls) {
        auto request = WebRequest::Get(url);
        Run(*request);
        EXPECT_TRUE(request->IsNetworkError()) << url;
        // The two kinds of error exclude each other, so a caller can tell a failed transfer from a
        // refusal by the server.
        EXPECT_FALSE(request->IsHttpError()) << url;
        EXPECT_FALSE(request->Error().empty()) << url;
    }
}

TEST_F(WebRequestTest, OnlyVerifiedHttpsIsAllowed) {
    // A separate client is needed, as SetUp has already given the fixture's client the service's
    // certificate authority.
    WebClient untrusting;
    untrusting.SetCaBundle("");
    auto unverified = WebRequest::Get(service->Url("/test/small"));
    unverified->Send(untrusting);
    // RunUntil polls the fixture's client, so this one needs a loop of its own.
    for (int frame = 0; frame < 5000 && !unverified->IsDone(); ++frame) {
        untrusting.Poll();
        untrusting.WaitForActivity(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(unverified->IsDone());
    EXPECT_TRUE(unverified->IsNetworkError());

    auto plain = WebRequest::Get("http://127.0.0.1:" + std::to_string(service->Port()) + "/test/small");
    Run(*plain);
    EXPECT_TRUE(plain->IsNetworkError());
    // Covers both requests above: neither the unverified one nor the plain HTTP one may reach the
    // service.
    EXPECT_TRUE(service->ReceivedAt("/test/small").empty());
}

TEST_F(WebRequestTest, DownloadProgressRisesWhileTheBodyArrives) {
    auto request = WebRequest::Get(service->Url("/test/held"));
    request->Send(client);
    RunUntil([&] { return request->DownloadProgress() >= 0.5f; });
    EXPECT_FALSE(request->IsDone());
    // The body is 64 KiB and the service stops after 32 KiB, so progress rests at exactly one half
    // until the remainder is released.
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 0.5f);  // the rest is held back
    service->ReleaseHeldBody();
    RunUntil([&] { return request->IsDone(); });
    EXPECT_FALSE(request->IsNetworkError());
    EXPECT_EQ(request->Text().size(), 64u * 1024u);
    EXPECT_FLOAT_EQ(request->DownloadProgress(), 1.0f);
}

TEST_F(WebRequestTest, TransfersOverlapAndEachCompletesOnce) {
    std::vector<std::string> order;
    auto slow = WebRequest::Get(service->Url("/test/delay/300"));
    auto fast = WebRequest::Get(service->Url("/test/small"));
    slow->Send(client, [&](WebRequest&) { order.push_back("slow"); });
    fast->Send(client, [&](WebRequest&) { order.push_back("fast"); });
    RunUntil([&] { return slow->IsDone() && fast->IsDone(); });
    // The slow request was sent first, so this order is only possible if the second did not wait
    // for it.
    EXPECT_EQ(order, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(client.ActiveCount(), 0u);
}

TEST_F(WebRequestTest, AHandlerMayDisposeOfItsRequestAndAnAbandonedRequestNeverCompletes) {
    // The request is taken out of its unique_ptr so that the handler can delete it without a
    // second owner deleting it again.
    auto owned = WebRequest::Get(service->Url("/test/small")).release();
    std::string body;
    owned->Send(client, [&](WebRequest& done) {
        // The text is copied out first, since nothing of the request may be used after the delete,
        // by the handler or by the client that called it.
        body = done.Text();
        delete &done;
    });
    bool abandonedCompleted = false;
    auto abandoned = WebRequest::Get(service->Url("/test/delay/100"));
    abandoned->Send(client, [&](WebRequest&) { abandonedCompleted = true; });
    // Destroyed before the client is polled even once. Its transfer must be dropped with it, which
    // the active count of zero below confirms.
    abandoned.reset();
    RunUntil([&] { return !body.empty(); });
    EXPECT_EQ(body, "ok");
    EXPECT_EQ(client.ActiveCount(), 0u);
    EXPECT_FALSE(abandonedCompleted);
}

TEST_F(WebRequestTest, ARequestIsSentOnce) {
    auto request = WebRequest::Get(service->Url("/test/small"));
    Run(*request);
    // Once sent, a request accepts neither another Send nor a new header; both throw instead of
    // being ignored.
    EXPECT_THROW(request->Send(client), std::logic_error);
    EXPECT_THROW(request->SetRequestHeader("X", "y"), std::logic_error);
}

TEST_F(WebRequestTest, AnAnswerPastTheBodyLimitEndsAsANetworkErrorWithoutWaitingForTheRest) {
    // The held route sends 32 KiB and then nothing more: only the limit can end this transfer.
    auto request = WebRequest::Get(service->Url("/test/held"));
    // 16 * 1024 is the 16384 named in the expected error text.
    request->SetMaxBodyBytes(16 * 1024);
    Run(*request);
    EXPECT_TRUE(request->IsNetworkError());
    EXPECT_EQ(request->Error(), "The answer is longer than 16384 bytes");
    // The part that arrived before the limit is not handed out, so a cut body can't be mistaken
    // for a whole one.
    EXPECT_TRUE(request->Text().empty());
    EXPECT_THROW(request->SetMaxBodyBytes(1), std::logic_error);
    // The service lives on for other tests, so the remainder it still holds back is let go here.
    service->ReleaseHeldBody();
}

}  // namespace
