/*
 * Checks the requests the router builds and what it hands back, by sending them to the fake
 * service and reading what arrived there. The usual path is LogIn when a bearer token is needed, a
 * Send call whose callbacks fill an Outcome, Finish to run until the answer, then checks on the
 * received method, path, fields and headers. AuthorisedCases is a table shared by three tests: one
 * with a session, one without, and one that searches the log afterwards. Addresses and browser
 * pages are checked without any traffic.
 */
#include "api/QuorrixAPIRouter.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "api/RateScanResponse.h"
#include "tests/api/RouterFixture.h"

namespace router_test {
namespace {

using quorrix::BackendSetting;
using quorrix::QuorrixAPIRouter;
using Pairs = testing_support::ReceivedRequest::Pairs;

class QuorrixAPIRouterTest : public RouterTest {};

// The test backend puts "test." before the host of the site paths. The upload address keeps the
// plain host and differs by its key alone, so both backends share one file store address.
TEST_F(QuorrixAPIRouterTest, BaseAddressesFollowTheBackend) {
    const std::string host = service->Host();
    EXPECT_EQ(router->Backend(), BackendSetting::Production);
    EXPECT_EQ(router->KelvoqPath(), "https://" + host + "/");
    EXPECT_EQ(router->fullPath(), "https://" + host + "/wp-json/qrxapi/");
    EXPECT_EQ(router->filestackUploadURL(), "https://" + host + "/api/store/S3?key=" + kProductionKey);

    QuorrixAPIRouter test(Settings(BackendSetting::Test));
    EXPECT_EQ(test.Backend(), BackendSetting::Test);
    EXPECT_EQ(test.KelvoqPath(), "https://test." + host + "/");
    EXPECT_EQ(test.fullPath(), "https://test." + host + "/wp-json/qrxapi/");
    EXPECT_EQ(test.filestackUploadURL(), "https://" + host + "/api/store/S3?key=" + kTestKey);
}

TEST_F(QuorrixAPIRouterTest, TheTestBackendReachesItsOwnHost) {
    QuorrixAPIRouter test(Settings(BackendSetting::Test));
    Outcome outcome;
    test.SendRecoverPasswordRequest("tester", outcome.OnFailure(), outcome.OnSuccess());
    Finish(outcome);
    EXPECT_EQ(outcome.successes, 1);
    auto received = service->ReceivedAt(Api("v1/resetpassword"));
    ASSERT_EQ(received.size(), 1u);
    // One fake service answers for both hosts, so the Host header is what shows which of them was
    // addressed.
    EXPECT_EQ(received[0].Header("host"), "test." + service->Host());
}

TEST_F(QuorrixAPIRouterTest, LoginSendsItsFormWithoutAuthorisationAndAnswersTheSession) {
    EXPECT_EQ(QuorrixAPIRouter::GetCurrentDevice(), "desktop-linux");
    Outcome login;
    router->SendLoginRequest("tester", "tester-password", login.OnFailure(), login.OnSuccess());
    Finish(login);
    ASSERT_EQ(login.successes, 1) << login.error.ToString();

    auto received = service->ReceivedAt(Api("v2/token"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].fields,
              (Pairs{{"username", "tester"}, {"password", "tester-password"}, {"device", "desktop-linux"}}));
    // Login is what yields the token, so it has to work before one exists and carries no such
    // header.
    EXPECT_FALSE(received[0].HasHeader("authorization"));

    auto user = engine::FromJson<quorrix::UserInfo>(login.body);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->Token(), service->FindAccount("tester")->token);
    EXPECT_EQ(user->ToString(), "User[ID:7]: Test User (tester@example.com)");
}

TEST_F(QuorrixAPIRouterTest, RegisterAndRecoverSendTheirFields) {
    Outcome registered;
    // The space and the ampersand in the password would break an unescaped form body; the service
    // must get them back unchanged.
    router->SendRegisterRequest("newbie", "newbie@example.com", "pw 1&2", registered.OnFailure(),
                                registered.OnSuccess());
    Finish(registered);
    ASSERT_EQ(registered.successes, 1) << registered.error.ToString();
    auto user = engine::FromJson<quorrix::UserInfo>(registered.body);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->NiceName(), "newbie");
    EXPECT_EQ(user->Email(), "newbie@example.com");

    Outcome recovered;
    router->SendRecoverPasswordRequest("newbie", recovered.OnFailure(), recovered.OnSuccess());
    Finish(recovered);
    EXPECT_EQ(recovered.successes, 1);

    auto registerSent = service->ReceivedAt(Api("v1/register"));
    ASSERT_EQ(registerSent.size(), 1u);
    EXPECT_EQ(registerSent[0].fields, (Pairs{{"username", "newbie"},
                                             {"email", "newbie@example.com"},
                                             {"password", "pw 1&2"},
                                             {"device", "desktop-linux"}}));
    auto recoverSent = service->ReceivedAt(Api("v1/resetpassword"));
    ASSERT_EQ(recoverSent.size(), 1u);
    // The value goes out under the key email, even when it is a user name as here.
    EXPECT_EQ(recoverSent[0].fields, (Pairs{{"email", "newbie"}}));
}

// One authorised request: how to call it, and what the service must receive.
struct AuthorisedCase {
    const char* name;
    // Router and outcome are parameters, so one row can be sent by several tests, each time with a
    // fresh Outcome.
    std::function<void(QuorrixAPIRouter&, Outcome&)> send;
    const char* method;
    const char* path;
    // Compared before decoding, so it fixes the order and the escaping of the parameters as well
    // as their values.
    const char* rawQuery;
    Pairs fields;
};

std::vector<AuthorisedCase> AuthorisedCases() {
    // In these rows a GET puts any values it has in the query and a POST puts them in the form
    // fields, leaving the other empty. The short form of SendMyScenesRequest sets all four state
    // filters to 1. The FBX row expects the device "android", although login sends
    // "desktop-linux".
    return {
        {"explore",
         [](QuorrixAPIRouter& r, Outcome& o) {
             // The three numbers become paged=1, qrx=0 and fav=1, in argument order.
             r.SendExploreRequest(1, 0, 1, "views", "week", o.OnFailure(), o.OnSuccess());
         },
         "GET", "v4/explore/", "paged=1&qrx=0&fav=1&most=views&time=week", {}},
        {"my scenes, short form",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendMyScenesRequest(2, o.OnFailure(), o.OnSuccess()); }, "GET",
         "v4/user/previews", "paged=2&completed=1&need_pay_upload=1&processing=1&failed=1", {}},
        {"my scenes",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendMyScenesRequest(1, 1, 0, 1, 0, o.OnFailure(), o.OnSuccess()); },
         "GET", "v4/user/previews", "paged=1&completed=1&need_pay_upload=0&processing=1&failed=0", {}},
        {"download FBX",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendDownloadScanFBXRequest(1001, o.OnFailure(), o.OnSuccess()); },
         "POST", "v2/downloadfile/", "", {{"scan_id", "1001"}, {"file_type", "fbx"}, {"device", "android"}}},
        {"scene",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendSceneRequest(1002, o.OnFailure(), o.OnSuccess()); }, "GET",
         "v2/getviewersettings/", "scan_id=1002", {}},
        {"like",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendLikeRequest("1101", o.OnFailure(), o.OnSuccess()); }, "POST",
         "v1/ratescan/", "", {{"scene_id", "1101"}}},
        {"privacy off",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendSetUploadPrivacy("1003", false, o.OnFailure(), o.OnSuccess()); },
         "POST", "v2/accessupdate/", "", {{"scan_id", "1003"}, {"public", "0"}}},
        {"privacy on",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendSetUploadPrivacy("1003", true, o.OnFailure(), o.OnSuccess()); },
         "POST", "v2/accessupdate/", "", {{"scan_id", "1003"}, {"public", "1"}}},
        {"explore listing",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendToggleScanExplorePrivacy("1003", o.OnFailure(), o.OnSuccess()); },
         "POST", "v2/exploreupdate/", "", {{"scan_id", "1003"}}},
        {"description",
         [](QuorrixAPIRouter& r, Outcome& o) {
             r.SendEditScanDescriptionRequest("1003", "A long jump & a landing", o.OnFailure(), o.OnSuccess());
         },
         "POST", "v2/scanexerpt/", "", {{"scan_id", "1003"}, {"text", "A long jump & a landing"}}},
        {"rename",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendRenameScanRequest("1003", "Jump", o.OnFailure(), o.OnSuccess()); },
         "POST", "v2/renamescan/", "", {{"scan_id", "1003"}, {"title", "Jump"}}},
        {"user data",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendGetUserDataRequest(o.OnFailure(), o.OnSuccess()); }, "GET",
         "v2/getuserdata", "", {}},
        {"notification token",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendPostNotificationToken("push-123", o.OnFailure(), o.OnSuccess()); },
         "POST", "v1/notificationtoken", "", {{"token", "push-123"}}},
        {"notifications",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendGetUserNotifications(o.OnFailure(), o.OnSuccess()); }, "GET",
         "v3/notificationslist", "", {}},
        {"new scan",
         [](QuorrixAPIRouter& r, Outcome& o) {
             // The public flag is text here and goes out unchanged as "False", while
             // SendSetUploadPrivacy takes a bool and sends 0 or 1.
             r.SendPostNewScanRequest(R"({"filename":"clip.mp4","url":"https://store/x"})", "False", o.OnFailure(),
                                      o.OnSuccess());
         },
         "POST", "v1/createscene", "",
         {{"android", "1"},
          {"fs", R"({"filename":"clip.mp4","url":"https://store/x"})"},
          {"device_model", "Test Machine"},
          {"android_app_version", "0.1.0"},
          {"public", "False"}}},
        {"delete",
         [](QuorrixAPIRouter& r, Outcome& o) { r.SendDeleteScanRequest(1004, o.OnFailure(), o.OnSuccess()); }, "POST",
         "v2/deletescan/", "", {{"scan_id", "1004"}}},
    };
}

TEST_F(QuorrixAPIRouterTest, AuthorisedRequestsSendTheirAddressFieldsAndBearerToken) {
    LogIn();
    const std::string bearer = "Bearer " + service->FindAccount("tester")->token;
    for (const AuthorisedCase& each : AuthorisedCases()) {
        SCOPED_TRACE(each.name);
        // Drops the login request and the previous row's, so that received[0] belongs to this row
        // and the size check catches a request sent twice.
        service->ClearReceived();
        Outcome outcome;
        each.send(*router, outcome);
        Finish(outcome);
        EXPECT_EQ(outcome.successes, 1) << outcome.error.ToString();

        auto received = service->Received();
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(received[0].method, each.method);
        EXPECT_EQ(received[0].path, Api(each.path));
        EXPECT_EQ(received[0].rawQuery, each.rawQuery);
        EXPECT_EQ(received[0].fields, each.fields);
        EXPECT_EQ(received[0].Header("authorization"), bearer);
    }
}

TEST_F(QuorrixAPIRouterTest, WithoutASessionAuthorisedRequestsFailAtOnceAndSendNothing) {
    for (const AuthorisedCase& each : AuthorisedCases()) {
        SCOPED_TRACE(each.name);
        Outcome outcome;
        each.send(*router, outcome);
        // There is no Finish before this check: the failure callback has to run inside the Send
        // call itself.
        ASSERT_EQ(outcome.failures, 1);
        EXPECT_EQ(outcome.error.text, "Authorization token expired, please try to log in again.");
        EXPECT_EQ(outcome.error.Text(), outcome.error.text);
        EXPECT_EQ(outcome.error.ToString(),
                  "Error type []: \nMessage: Authorization token expired, please try to log in again.");
    }
    // Had a row sent a request after all, it would show up next to the probe. Once the probe is
    // answered, the service must have seen one request, the probe's own.
    Outcome probe;
    // SendConnectionTest takes its success callback first, the reverse of the other Send calls
    // here, and hands it no body.
    router->SendConnectionTest([&] { ++probe.successes; }, probe.OnFailure());
    Finish(probe);
    auto received = service->Received();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].path, Api("v2/"));
    EXPECT_EQ(probe.successes, 1);
}

TEST_F(QuorrixAPIRouterTest, QueryTextsCannotAddParameters) {
    LogIn();
    Outcome outcome;
    router->SendExploreRequest(1, 0, 0, "views&fav=1", "a b", outcome.OnFailure(), outcome.OnSuccess());
    Finish(outcome);
    auto received = service->ReceivedAt(Api("v4/explore/"));
    ASSERT_EQ(received.size(), 1u);
    // The & and = in the first text become %26 and %3D and the space becomes %20, so fav stays 0
    // instead of being joined by a second fav=1.
    EXPECT_EQ(received[0].rawQuery, "paged=1&qrx=0&fav=0&most=views%26fav%3D1&time=a%20b");
    EXPECT_EQ(received[0].QueryValue("fav"), "0");
    EXPECT_EQ(received[0].QueryValue("most"), "views&fav=1");
}

TEST_F(QuorrixAPIRouterTest, RepliesReadIntoTheirRecords) {
    LogIn();
    Outcome userData;
    router->SendGetUserDataRequest(userData.OnFailure(), userData.OnSuccess());
    Finish(userData);
    auto data = engine::FromJson<quorrix::UserData>(userData.body);
    ASSERT_TRUE(data) << userData.body;
    EXPECT_EQ(data->ToString(), "User[ID:Test User]: Free (Lifetime)");
    EXPECT_EQ(data->UploadsPercent(), 10);
    EXPECT_EQ(data->RemainingDownload(), "00:09:00");

    Outcome like;
    router->SendLikeRequest("1102", like.OnFailure(), like.OnSuccess());
    Finish(like);
    auto rated = engine::FromJson<quorrix::RateScanResponse>(like.body);
    ASSERT_TRUE(rated) << like.body;
    EXPECT_EQ(rated->is_scan_liked, "1");
    EXPECT_EQ(rated->likes_count, "1");

    Outcome explore;
    // Empty texts for most and time are accepted too, and the reply is a bare JSON array rather
    // than an object holding one.
    router->SendExploreRequest(1, 0, 0, "", "", explore.OnFailure(), explore.OnSuccess());
    Finish(explore);
    auto page = nlohmann::json::parse(explore.body);
    ASSERT_TRUE(page.is_array());
    EXPECT_EQ(page.size(), 10u);
}

TEST_F(QuorrixAPIRouterTest, UploadSendsOneFilePartToTheFileStore) {
    // The length is given because the data starts with zero bytes, where a plain C string would
    // end: 4 bytes of prefix and 20 of text make 24. The literal is split after \x18 because the f
    // that follows is a hex digit and would be read as part of the escape.
    std::string video("\x00\x00\x00\x18" "ftypmp42 video bytes", 24);
    Outcome upload;
    router->SendFilestackUploadRequest("clip.mp4", "video/mp4", video, upload.OnFailure(), upload.OnSuccess());
    Finish(upload);
    ASSERT_EQ(upload.successes, 1) << upload.error.ToString();

    auto received = service->ReceivedAt("/api/store/S3");
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].QueryValue("key"), kProductionKey);
    // The upload is identified by the key in its address; this test opens no session and none is
    // needed.
    EXPECT_FALSE(received[0].HasHeader("authorization"));
    ASSERT_EQ(received[0].files.size(), 1u);
    EXPECT_EQ(received[0].files[0].name, "fileUpload");
    EXPECT_EQ(received[0].files[0].fileName, "clip.mp4");
    EXPECT_EQ(received[0].files[0].contentType, "video/mp4");
    EXPECT_EQ(received[0].files[0].content, video);

    auto reply = nlohmann::json::parse(upload.body);
    EXPECT_EQ(reply["size"], video.size());
    std::string url = reply["url"];
    // Cuts the host off, since the stored file is looked up by its path from /files/ on.
    EXPECT_EQ(service->StoredFile(url.substr(url.find("/files/"))), video);
}

TEST_F(QuorrixAPIRouterTest, DownloadReportsProgressEachFrameThenTheBytes) {
    std::vector<float> progress;
    Outcome download;
    router->DownloadRequest(service->Url("/test/held"), [&](float fraction) { progress.push_back(fraction); },
                            download.OnFailure(), download.OnSuccess());
    // Progress is reported once before DownloadRequest returns, which also makes progress.back()
    // below valid.
    ASSERT_EQ(progress.size(), 1u);  // the same frame
    RunUntil([&] { return progress.back() >= 0.5f; });
    // Half of the 64 KiB body, 32 KiB, has arrived, so the fraction rests at 0.5 and no final
    // callback may come until ReleaseHeldBody.
    EXPECT_FLOAT_EQ(progress.back(), 0.5f);  // the rest is held back
    EXPECT_EQ(download.Callbacks(), 0);
    service->ReleaseHeldBody();
    Finish(download);
    EXPECT_EQ(download.successes, 1);
    EXPECT_EQ(download.body.size(), 64u * 1024u);
    // Equal neighbours pass this check, so frames that bring no new data may repeat a fraction.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));

    Outcome image;
    // The progress callback may be null as well.
    router->DownloadRequest(service->Url("/images/1001.png"), nullptr, image.OnFailure(), image.OnSuccess());
    Finish(image);
    EXPECT_TRUE(image.body.starts_with("\x89PNG"));
}

TEST_F(QuorrixAPIRouterTest, AccountPagesOpenBelowTheSiteRoot) {
    std::vector<std::string> opened;
    QuorrixAPIRouter test(Settings(BackendSetting::Test));
    // Collects the addresses in place of opening a browser.
    test.SetBrowserOpener([&](const std::string& url) { opened.push_back(url); });
    test.OpenMyProfileURL();
    test.OpenMySubscriptionsURL();
    test.OpenMyTransactionsURL();
    test.OpenPaymentMethodURL();
    test.OpenBillingAddressURL();
    test.OpenLearnURL();
    const std::string root = "https://test." + service->Host() + "/";
    // The comparison also fixes the order of the calls; the fifth, the billing address, opens the
    // root itself.
    EXPECT_EQ(opened, (std::vector<std::string>{root + "my-account/edit-account/",
                                                root + "my-account/view-subscription/4242/",
                                                root + "my-account/orders/", root + "my-account/payment-methods/",
                                                root, root + "learn/"}));
}

TEST_F(QuorrixAPIRouterTest, NewScanLogsItsLineWithoutTheStorageLocation) {
    LogIn();
    Outcome outcome;
    router->SendPostNewScanRequest(R"({"filename":"clip.mp4","handle":"h1","key":"k1","url":"https://store/h1"})",
                                   "True", outcome.OnFailure(), outcome.OnSuccess());
    Finish(outcome);
    // Of the file store's reply only filename is kept for the log; handle, key and url are left
    // out. The request itself still carries the whole text, as the new scan row of AuthorisedCases
    // shows.
    EXPECT_TRUE(Logged("fs: {\"filename\":\"clip.mp4\"} \n device_model: Test Machine \n android_app_version: 0.1.0 "
                       "\n public: True"));
    EXPECT_FALSE(Logged("https://store/h1"));
}

// The traffic comes first, so that its log lines are there to search: the authorised requests, a
// failing one and an upload. The search then runs once over everything gathered.
TEST_F(QuorrixAPIRouterTest, TokensKeysAndPasswordsNeverReachTheLog) {
    LogIn();
    for (const AuthorisedCase& each : AuthorisedCases()) {
        Outcome outcome;
        each.send(*router, outcome);
        Finish(outcome);
    }
    service->Inject(Api("v2/getuserdata"), testing_support::FakeService::Injection::Status(500, "oops"));
    Outcome failed;
    router->SendGetUserDataRequest(failed.OnFailure(), failed.OnSuccess());
    Finish(failed);
    Outcome upload;
    router->SendFilestackUploadRequest("a.mp4", "video/mp4", "x", upload.OnFailure(), upload.OnSuccess());
    Finish(upload);
    // This router sends nothing; building it is enough for anything the constructor logs to be
    // searched too.
    QuorrixAPIRouter noKeys(quorrix::QuorrixAPISettings{});

    // An empty log would let each check below pass without proving anything.
    ASSERT_FALSE(logLines.empty());
    for (const std::string& secret :
         {service->FindAccount("tester")->token, std::string(kProductionKey), std::string(kTestKey),
          std::string("tester-password")}) {
        EXPECT_FALSE(Logged(secret)) << "logged a secret";
    }
}

}  // namespace
}  // namespace router_test
