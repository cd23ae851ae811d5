/*
 * Drives the profile page and the outgoing links on the app fixture and checks what a user would
 * see. The profile tests wire a ProfileModuleMobile to bare texts, bars and ticks, then fill it
 * through the navigation event or by calling SetProfileData directly. The link tests put a shell
 * script in the browser's place; it appends its argument to a file that the tests read back. That
 * replacement is made through environment variables, so Settings has to be reloaded after they are
 * set and again after they are removed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <vector>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "app/AboutScreen.h"
#include "app/NavigationController.h"
#include "app/NewScanModule.h"
#include "app/ProfileModuleMobile.h"
#include "app/SettingsScreen.h"
#include "engine/storage/Settings.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiObject.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TempFolder.h"

namespace app_test {
namespace {

using quorrix::ProfileModuleMobile;

class ProfilePageTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        profile = &Make<ProfileModuleMobile>("ProfilePage");
        profile->router = router.get();
        // Looping over the fields' addresses gives the six references a Text object of their own,
        // so a wrong write shows up in one field and not in its neighbours.
        for (auto* text : {&profile->activePeriod, &profile->activeSubscription, &profile->upload_remainingTime,
                           &profile->upload_totalTime, &profile->download_remainingTime, &profile->download_totalTime})
            *text = engine::NewUiObject("Text").sceneObject().AddComponent<engine::Text>();
        profile->upload_bar = engine::NewUiObject("Bar").sceneObject().AddComponent<engine::UiImage>();
        profile->download_bar = engine::NewUiObject("Bar").sceneObject().AddComponent<engine::UiImage>();
        profile->uploadTick = &engine::NewUiObject("Tick");
        profile->downloadTick = &engine::NewUiObject("Tick");
    }

    // Brings the tick's z rotation into the range from 0 up to 360 degrees, so that -36 and 324
    // compare as the same angle: -36 + 360 = 324, and 324 + 360 = 684 folds back to 324.
    static float Turn(const engine::Ref<engine::RectTransform>& tick) {
        const float z = tick->transform().localEulerAngles().z;
        return std::fmod(z + 360.0f, 360.0f);
    }

    ProfileModuleMobile* profile = nullptr;
};

TEST_F(ProfilePageTest, OpeningTheProfilePageFetchesAndShowsTheRecord) {
    LogIn();
    // Another screen is opened first to show that the page looks at which screen the event names;
    // the three frames leave room for a wrong request to go out.
    quorrix::NavigationController::OnScreenOpen.Invoke(quorrix::MenuScreens::Explore);
    testing_support::StepFrames(3);
    EXPECT_TRUE(service->ReceivedAt(Api("v2/getuserdata")).empty()) << "another page fetched the record";
    quorrix::NavigationController::OnScreenOpen.Invoke(quorrix::MenuScreens::MyProfile);
    RunUntil([this] { return router->LoggedUserData().has_value(); });
    EXPECT_EQ(profile->activeSubscription->text, "Free");
    EXPECT_EQ(profile->activePeriod->text, "Lifetime");
    EXPECT_EQ(profile->upload_remainingTime->text, "00:04:30");
    // Used time is cut to whole minutes, so less than a minute of use reads 00:00 although the bar
    // already stands at a tenth.
    EXPECT_EQ(profile->upload_totalTime->text, "00:00");
    EXPECT_EQ(profile->download_totalTime->text, "00:01");
    EXPECT_FLOAT_EQ(profile->upload_bar->fillAmount, 0.10f);
    // The tick turns backwards by the used share: 10 % of 360 is 36 degrees, and 360 - 36 = 324.
    EXPECT_NEAR(Turn(profile->uploadTick), 324.0f, 0.01f);
    // The record's tokens stay out of the log.
    for (const std::string& line : logLines) EXPECT_EQ(line.find("account-"), std::string::npos) << line;
}

TEST_F(ProfilePageTest, DialsFollowThePercentagesAndABadTimeStopsAtItsField) {
    quorrix::UserData data;
    data.user_plan_name = "Pro";
    data.available_upload = "10:00:00";
    data.remaining_upload = "07:30:00";
    data.available_download = "not a time";
    data.remaining_download = "01:00:00";
    data.uploads_percent = 75;
    data.downloads_percent = 0;
    // A marker text tells a field that was left alone from one that was overwritten with an empty
    // text.
    profile->download_totalTime->text = "before";
    profile->SetProfileData(data);
    // 10:00 available less 07:30 remaining is 02:30 used. The texts before the unreadable
    // available_download are still written, which is why the remaining download time below is new
    // as well.
    EXPECT_EQ(profile->upload_totalTime->text, "02:30");
    EXPECT_EQ(profile->download_remainingTime->text, "01:00:00");
    EXPECT_EQ(profile->download_totalTime->text, "before");
    EXPECT_FLOAT_EQ(profile->upload_bar->fillAmount, 1.0f) << "the dials come after the bad field";

    // With the bad time replaced, the same record gets past that field and reaches the dials.
    data.available_download = "02:00:00";
    profile->SetProfileData(data);
    EXPECT_EQ(profile->download_totalTime->text, "01:00");
    EXPECT_FLOAT_EQ(profile->upload_bar->fillAmount, 0.75f);
    // 75 % of the circle is 270 degrees, and 360 - 270 = 90.
    EXPECT_NEAR(Turn(profile->uploadTick), 90.0f, 0.01f);
    EXPECT_FLOAT_EQ(profile->download_bar->fillAmount, 0.0f);
    EXPECT_NEAR(std::fmod(Turn(profile->downloadTick), 360.0f), 0.0f, 0.01f) << "0 % turns a full circle";
    data.downloads_percent = 100;
    profile->SetProfileData(data);
    EXPECT_FLOAT_EQ(profile->download_bar->fillAmount, 1.0f);
    // The tick ends at the same angle for 0 and 100 %, so the fill amount is what tells an empty
    // dial from a full one.
    EXPECT_NEAR(Turn(profile->downloadTick), 0.0f, 0.01f);
}

// Links go to a recorder standing in for the browser.
class LinksTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        const std::filesystem::path recorder = folder_.path() / "open-link";
        // The link is quoted as one argument, so its & and ? reach the file unchanged, and
        // appending keeps the links in the order they were opened.
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << links_.string() << "'\n";
        std::filesystem::permissions(recorder, std::filesystem::perms::owner_all);
        setenv("QUORRIX_URL_OPENER", recorder.c_str(), 1);
        setenv("QUORRIX_LINK_TWITTER", "https://short.example/maker", 1);
        setenv("QUORRIX_SUPPORT_EMAIL", "help@example.com", 1);
        setenv("QUORRIX_APPLICATION_ID", "com.example.scans", 1);
        setenv("QUORRIX_LINK_STORE_WEB_PAGE", "https://store.example/apps?id=", 1);
        // Loads the variables set above; before this call Settings may still hold the values of an
        // earlier test.
        engine::Settings::Reload();
    }
    void TearDown() override {
        for (const char* name : {"QUORRIX_URL_OPENER", "QUORRIX_LINK_TWITTER", "QUORRIX_SUPPORT_EMAIL",
                                 "QUORRIX_APPLICATION_ID", "QUORRIX_LINK_STORE_WEB_PAGE"})
            unsetenv(name);
        engine::Settings::Reload();
        AppTest::TearDown();
    }

    // The opener runs aside: waits for `count` links; the deadline only guards against a hang.
    std::vector<std::string> Opened(std::size_t count) const {
        // Rereads the whole file every 50 ms, and a file that does not exist yet counts as no
        // links. After the deadline it returns what is there, which may be fewer than `count`, so
        // callers check the size before they index.
        std::vector<std::string> lines;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            std::ifstream in(links_);
            lines.clear();
            for (std::string line; std::getline(in, line);) lines.push_back(line);
            if (lines.size() >= count) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        } while (std::chrono::steady_clock::now() < deadline);
        return lines;
    }

    testing_support::TempFolder folder_;
    // Must stay below folder_: members are initialised in order of declaration, and this path is
    // built from the folder's.
    std::filesystem::path links_ = folder_.path() / "links";
};

TEST_F(LinksTest, EveryButtonOpensItsSettingAsHttpsOrMail) {
    auto& about = Make<quorrix::AboutScreen>("About");
    auto& newScan = Make<quorrix::NewScanModule>("NewScan");
    auto& settings = Make<quorrix::SettingsScreen>("Settings");
    settings.apiRouter = router.get();
    // Waiting for the link after a press fixes the order of the lines. The opener runs aside, so
    // two presses in a row could be recorded the other way round.
    about.TwitterBtn();
    ASSERT_EQ(Opened(1).size(), 1u);
    about.ContactBtn();
    ASSERT_EQ(Opened(2).size(), 2u);
    about.RateAppBtn();
    ASSERT_EQ(Opened(3).size(), 3u);
    newScan.TriggerAppStoreLink_GoolPlayStore();
    ASSERT_EQ(Opened(4).size(), 4u);
    settings.OpenMyTransactionsURL();
    const std::vector<std::string> links = Opened(5);
    ASSERT_EQ(links.size(), 5u);
    EXPECT_EQ(links[0], "https://short.example/maker");
    EXPECT_EQ(links[1], "mailto:help@example.com?subject:&body:");
    // The store page setting and the application id are joined as they stand, so the setting has
    // to end where the id begins.
    EXPECT_EQ(links[2], "https://store.example/apps?id=com.example.scans");
    EXPECT_EQ(links[3], "https://store.example/apps?id=com.example.scans");
    EXPECT_EQ(links[4], router->KelvoqPath() + "my-account/orders/");
}

TEST_F(LinksTest, AnUnsetLinkIsRefusedAndSaidSo) {
    auto& about = Make<quorrix::AboutScreen>("About");
    // SetUp gives no value for these two links, so they reach the opener's check as an empty text.
    about.FacebookBtn();
    about.TermsOfServiceBtn();
    EXPECT_TRUE(Logged("The link cannot be opened: ''"));
    EXPECT_FALSE(std::filesystem::exists(links_));
}

}  // namespace
}  // namespace app_test
