#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/ImageCodec.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/programs/AppWindowTest.h"
#include "tests/programs/LocalService.h"
#include "tests/support/MessageBroker.h"
#include "tests/support/XdoTool.h"

namespace {

namespace layout = quorrix::app_layout;
using quorrix::MenuScreens;

// The app against the fake service and a broker of the test's own: the service publishes its pushes there.
class AppPushTest : public program_test::AppWindowTest {
protected:
    void SetUp() override {
        AppWindowTest::SetUp();
        ASSERT_TRUE(broker_.running()) << "mosquitto is needed";
        service_->SetPushBroker(broker_.Address(), testing_support::MessageBroker::serviceUser,
                                broker_.ServicePassword());
        environment_.push_back("QUORRIX_PUSH_BROKER=" + broker_.Address());
    }

    // The deadline only guards against a hang.
    template <class Condition>
    static bool WaitFor(Condition condition, int seconds = 30) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return condition();
    }

    // A scene created as the account would after an upload.
    void CreateScene(const std::string& username) const {
        httplib::SSLClient client("127.0.0.1", service_->Port());
        client.set_ca_cert_path(service_->CaBundle().c_str());
        const auto account = service_->FindAccount(username);
        ASSERT_TRUE(account);
        CreateScene(client, account->token);
    }
    static void CreateScene(httplib::SSLClient& client, const std::string& token) {
        const httplib::Headers headers{{"Authorization", "Bearer " + token}};
        const auto answer = client.Post("/wp-json/qrxapi/v1/createscene", headers,
                                        httplib::Params{{"fs", R"({"url":"https://example.com/v.mp4","filename":"Walk"})"},
                                                        {"public", "True"}});
        ASSERT_TRUE(answer);
        ASSERT_EQ(answer->status, 200) << answer->body;
    }

    // The red dot in the corner of the page's tab.
    bool DotShown(MenuScreens tab) const {
        const layout::UiRect whole = layout::Tab(static_cast<int>(tab));
        const layout::UiRect dot{whole.x + layout::tabRedDot.x, whole.y + layout::tabRedDot.y,
                                 layout::tabRedDot.width, layout::tabRedDot.height};
        return Shows(render_test::XScreenshot(), dot, layout::redDotColour);
    }
    // Judged by its right end, clear of its text.
    bool BannerShown() const {
        const layout::UiRect rightEnd{layout::banner.x + layout::banner.width - 10, layout::banner.y, 100,
                                      layout::banner.height};
        return Shows(render_test::XScreenshot(), rightEnd, layout::bannerColour);
    }

    // Whether the inbox shows these sections, top down: a header, then that many rows each, and nothing
    // below them (as far as the page shows).
    bool InboxShows(const std::vector<int>& sections) const {
        const engine::Image shot = render_test::XScreenshot();
        // Right of the thumbnail, below the text: the row's own colour; a header is clear there.
        const auto row = [&](float top) { return Shows(shot, {100, top + 88, 220, 6}, layout::inboxRowColour); };
        const auto fits = [](float top) { return top + layout::inboxRowHeight <= layout::navigationBar.y; };
        float top = layout::inboxList.y;
        for (const int rows : sections) {
            if (!Shows(shot, {100, top, 220, layout::inboxHeaderHeight}, layout::backgroundColour)) return false;
            top += layout::inboxHeaderHeight + layout::inboxSpacing;
            for (int i = 0; i < rows && fits(top); ++i, top += layout::inboxRowHeight + layout::inboxSpacing)
                if (!row(top)) return false;
        }
        return !fits(top) || !row(top);
    }
    bool BubbleShown() const { return Shows(render_test::XScreenshot(), layout::inboxBubble, layout::redDotColour); }

    void SaveShot(const std::string& name) const {
        const std::string folder = engine::Settings::GetOr("screenshot_dir", "");
        if (folder.empty()) return;
        const engine::Image shot = render_test::XScreenshot();
        const auto png = engine::ImageCodec::Encode(shot, engine::ImageFormat::Png);
        std::ofstream(folder + "/" + name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }

    testing_support::MessageBroker broker_;
};

TEST_F(AppPushTest, ACreatedSceneShowsTwoBannersLightsTheDotsAndFillsTheInbox) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([] { return service_->PushTokenOf("tester").has_value(); }))
        << "the app never registered its push token";
    ASSERT_TRUE(app_->WaitForLog("Notifications Token Registered!"));
    EXPECT_FALSE(DotShown(MenuScreens::Notifications));
    EXPECT_FALSE(BannerShown());

    CreateScene("tester");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([this] { return BannerShown(); })) << "no banner for the upload";
    SaveShot("banner-upload");
    EXPECT_TRUE(WaitFor([this] { return DotShown(MenuScreens::Notifications); })) << "no red dot on the inbox tab";
    EXPECT_TRUE(WaitFor([this] { return DotShown(MenuScreens::Scenes); })) << "no red dot on the my-scenes tab";
    ASSERT_TRUE(app_->WaitForLog("type_v3: upload_completed"));
    ASSERT_TRUE(app_->WaitForLog("Vibrating the device"));
    // It hides itself; the next push shows it again.
    EXPECT_TRUE(WaitFor([this] { return !BannerShown(); })) << "the banner stayed";
    EXPECT_TRUE(WaitFor([this] { return BannerShown(); })) << "no banner for the preview";
    ASSERT_TRUE(app_->WaitForLog("type_v3: preview_is_ready"));
    ASSERT_TRUE(app_->WaitForLog("Vibrating the device"));
    SaveShot("banner-preview");

    // The inbox lists the two pushes as new, with the bubble, above the service's two older notifications.
    ClickTab(MenuScreens::Notifications);
    ASSERT_TRUE(WaitForPage(MenuScreens::Notifications));
    EXPECT_TRUE(WaitFor([this] { return InboxShows({2, 2}); })) << "the pushes are not listed as new";
    EXPECT_TRUE(BubbleShown()) << "no bubble for the new notifications";
    EXPECT_TRUE(WaitFor([this] { return !DotShown(MenuScreens::Notifications); })) << "the inbox's dot stayed";
    EXPECT_TRUE(DotShown(MenuScreens::Scenes)) << "opening the inbox cleared the my-scenes dot";
    // The banner has gone by itself.
    EXPECT_TRUE(WaitFor([this] { return !BannerShown(); }));
    SaveShot("inbox-new");
    ClickTab(MenuScreens::Scenes);
    ASSERT_TRUE(WaitForPage(MenuScreens::Scenes));
    EXPECT_TRUE(WaitFor([this] { return !DotShown(MenuScreens::Scenes); })) << "the my-scenes dot stayed";
    // Once seen and left, they are read: all four under one header, newest first, and the bubble has gone.
    ClickTab(MenuScreens::Notifications);
    ASSERT_TRUE(WaitForPage(MenuScreens::Notifications));
    EXPECT_TRUE(WaitFor([this] { return InboxShows({4}); })) << "the seen notifications are not listed as read";
    EXPECT_FALSE(BubbleShown());
    SaveShot("inbox-read");
    ClickTab(MenuScreens::Scenes);
    ASSERT_TRUE(WaitForPage(MenuScreens::Scenes));

    // A tap on the banner slides it out and opens what the push is about: a failed share, the inbox.
    ASSERT_TRUE(service_->Push("tester", {{"type_v3", "error_shared_tw"}, {"msg_title", "Sharing failed"}, {"body", "Try again."}}));
    ASSERT_TRUE(WaitFor([this] { return BannerShown(); }));
    Click(layout::banner);
    EXPECT_TRUE(WaitFor([this] { return !BannerShown(); }, 4)) << "the tap did not hide the banner";
    EXPECT_TRUE(WaitForPage(MenuScreens::Notifications)) << "the tap did not open the inbox";
    Quit();
}

// The my-scenes feed follows the pushes about a new scan: listed as processing once its upload completed, then
// shown as ready when its preview is.
TEST_F(AppPushTest, ThePushesMoveTheNewScansCellFromProcessingToReady) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([] { return service_->PushTokenOf("tester").has_value(); }));
    ClickTab(MenuScreens::Scenes);
    ASSERT_TRUE(WaitForPage(MenuScreens::Scenes));
    const layout::UiRect newest = layout::InFeedCell(0, layout::cellStatus);
    // The newest seeded scan failed.
    ASSERT_TRUE(WaitUntilShown(newest, layout::failedColour));

    CreateScene("tester");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("SceneList notification: refresh scroll")) << "the upload's push did not reload";
    EXPECT_TRUE(WaitUntilShown(newest, layout::processingColour)) << "the new scan is not listed as processing";
    // The preview's push comes some seconds after the upload's.
    bool updated = false;
    for (int tries = 0; tries < 3 && !updated; ++tries) updated = app_->WaitForLog("Updated - UpdateSceneData");
    ASSERT_TRUE(updated) << "the preview's push did not reach the listed scan";
    EXPECT_TRUE(WaitUntilShown(newest, layout::availableColour)) << "the new scan is not shown as ready";
    SaveShot("my-scenes-ready");
    Quit();
}

TEST_F(AppPushTest, AfterTheBrokerRestartsTheNextPushStillArrives) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("Notifications Token Registered!"));
    broker_.Stop();
    ASSERT_TRUE(app_->WaitForLog("The push broker went away"));
    ASSERT_TRUE(broker_.Start());
    ASSERT_TRUE(app_->WaitForLog("Connected to the push broker"));
    ASSERT_TRUE(service_->Push("tester", {{"type_v3", "post_updates"}, {"msg_title", "News"}, {"body", "What changed"}}));
    EXPECT_TRUE(WaitFor([this] { return BannerShown(); })) << "no banner after the broker came back";
    // A push the app cannot read is logged and dropped; the app goes on.
    ASSERT_TRUE(service_->Push("tester", {{"type_v3", "Preview_Is_Ready"}, {"msg_title", "Odd"}}));
    ASSERT_TRUE(app_->WaitForLog("A push was dropped: unknown notification type 'Preview_Is_Ready'"));
    Quit();
}

TEST_F(AppPushTest, AnotherUserLoggedInOnTheDeviceGetsNoPushOfTheFirst) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("Notifications Token Registered!"));
    const auto token = service_->PushTokenOf("tester");
    ASSERT_TRUE(token);
    ClickTab(MenuScreens::MyProfile);
    ASSERT_TRUE(WaitForPage(MenuScreens::MyProfile));
    Click(layout::logoutButton);
    ASSERT_TRUE(WaitForLoginForm());
    TypeInto(layout::firstField, "dancer@example.com");
    TypeInto(layout::secondField, "dancer-password");
    Click(layout::mainButton);
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    // The token is sent again for the new user, and the device is the new user's alone.
    ASSERT_TRUE(app_->WaitForLog("Notifications Token Registered!"));
    EXPECT_EQ(service_->PushTokenOf("dancer"), token);
    EXPECT_EQ(service_->PushTokenOf("tester"), std::nullopt);
    EXPECT_FALSE(service_->Push("tester", {{"type_v3", "preview_is_ready"}, {"msg_title", "For the tester"}}));
    ASSERT_TRUE(service_->Push("dancer", {{"type_v3", "limited_result"}, {"msg_title", "For the dancer"}}));
    EXPECT_TRUE(WaitFor([this] { return BannerShown(); }));
    // A limited result lights the inbox's dot, not the my-scenes one.
    EXPECT_TRUE(WaitFor([this] { return DotShown(MenuScreens::Notifications); }));
    EXPECT_FALSE(DotShown(MenuScreens::Scenes));
    Quit();
    int received = 0;
    for (const std::string& line : log_) received += line.find("Received a new message from") != std::string::npos;
    EXPECT_EQ(received, 1);
}

TEST_F(AppPushTest, TheInboxScrollsWithTheWheel) {
    // More notifications than the page holds, kept by the service while no device listens.
    for (int i = 0; i < 6; ++i)
        service_->Push("dancer", {{"type_v3", "post_updates"}, {"msg_title", "News " + std::to_string(i)}, {"body", "What changed"}});
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForLoginForm());
    TypeInto(layout::firstField, "dancer@example.com");
    TypeInto(layout::secondField, "dancer-password");
    Click(layout::mainButton);
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    ClickTab(MenuScreens::Notifications);
    ASSERT_TRUE(WaitForPage(MenuScreens::Notifications));
    // The list's top shows the header, clear of the rows' colour.
    const layout::UiRect listTop{0, layout::inboxList.y + 2, 100, 20};
    ASSERT_TRUE(WaitFor([this] { return InboxShows({8}); })) << "the inbox never filled";
    ASSERT_TRUE(Shows(render_test::XScreenshot(), listTop, layout::backgroundColour));

    // Turned towards the user, the wheel brings the last rows up: the top of the list is a row now.
    const auto [x, y] = Point(layout::inboxList);
    ASSERT_TRUE(testing_support::XdoTool::MoveTo({window_->x() + x, window_->y() + y}));
    ASSERT_TRUE(testing_support::XdoTool::Run({"click", "--repeat", "12", "--delay", "40", "5"}));
    EXPECT_TRUE(WaitFor([&] { return Shows(render_test::XScreenshot(), listTop, layout::inboxRowColour); }))
        << "the wheel did not scroll the inbox";
    SaveShot("inbox-scrolled");
    // And the other way back to the header.
    ASSERT_TRUE(testing_support::XdoTool::Run({"click", "--repeat", "12", "--delay", "40", "4"}));
    EXPECT_TRUE(WaitFor([&] { return Shows(render_test::XScreenshot(), listTop, layout::backgroundColour); }));
    Quit();
}

// The program a person runs in place of the service sends the pushes of a scan made on another device: the
// app shows their banners and lists them in the inbox.
TEST_F(AppPushTest, TheLocalServiceProgramSendsTheNewScansPushes) {
    program_test::LocalService local;
    ASSERT_TRUE(local.started()) << local.Log();
    ASSERT_TRUE(local.HasBroker()) << local.Log();
    local.PointAt(environment_);
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(app_->WaitForLog("Notifications Token Registered!"));
    EXPECT_FALSE(BannerShown());

    const std::string token = local.TokenOf("tester", program_test::kPassword);
    ASSERT_FALSE(token.empty());
    CreateScene(*local.Client(), token);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitFor([this] { return BannerShown(); })) << "no banner for the upload";
    ASSERT_TRUE(app_->WaitForLog("type_v3: upload_completed"));
    EXPECT_TRUE(WaitFor([this] { return DotShown(MenuScreens::Notifications); })) << "no red dot on the inbox tab";
    ASSERT_TRUE(app_->WaitForLog("type_v3: preview_is_ready"));
    SaveShot("local-service-banner");

    ClickTab(MenuScreens::Notifications);
    ASSERT_TRUE(WaitForPage(MenuScreens::Notifications));
    EXPECT_TRUE(WaitFor([this] { return InboxShows({2, 2}); })) << "the pushes are not listed as new";
    SaveShot("local-service-inbox");
    Quit();
}

}  // namespace
