#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/Image.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/programs/AppWindowTest.h"

namespace {

namespace fs = std::filesystem;
namespace layout = quorrix::app_layout;
using AppProgramTest = program_test::AppWindowTest;
using program_test::kPassword;
using program_test::Content;
using program_test::XdoWindow;

using quorrix::MenuScreens;

TEST_F(AppProgramTest, ALoginTypedInTheWindowIsKeptForTheNextStartUntilLogout) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    const auto logins = service_->ReceivedAt("/wp-json/qrxapi/v2/token");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0].Field("username"), "tester@example.com");
    EXPECT_EQ(logins[0].Field("password"), kPassword);
    EXPECT_EQ(SavedPassword(), kPassword);
    // Nor is it in the running program's arguments.
    const std::string arguments = Content("/proc/" + std::to_string(app_->viewerPid()) + "/cmdline");
    EXPECT_NE(arguments.find("quorrix-app"), std::string::npos) << arguments;
    EXPECT_EQ(arguments.find(kPassword), std::string::npos);
    Quit();

    // The next start logs in with what was kept, without a word typed.
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore)) << "the saved login did not reach the explore page";
    EXPECT_EQ(service_->ReceivedAt("/wp-json/qrxapi/v2/token").size(), 2u);

    // The profile page fetches the account's record; logging out there forgets the login.
    ClickTab(MenuScreens::MyProfile);
    ASSERT_TRUE(WaitForPage(MenuScreens::MyProfile));
    Click(layout::logoutButton);
    ASSERT_TRUE(WaitForLoginForm()) << "logging out did not bring back the login form";
    EXPECT_FALSE(service_->ReceivedAt("/wp-json/qrxapi/v2/getuserdata").empty());
    EXPECT_EQ(SavedPassword(), std::nullopt);
    Quit();

    const fs::path data = folder_.path() / "data";
    ASSERT_TRUE(fs::exists(data / "preferences.json"));
    EXPECT_EQ(Content(data / "preferences.json").find("tester@example.com"), std::string::npos);
    for (const auto& entry : fs::recursive_directory_iterator(folder_.path()))
        if (entry.is_regular_file() && entry.path().filename() != "links") {
            EXPECT_EQ(Content(entry.path()).find(kPassword), std::string::npos) << entry.path();
        }
    for (const std::string& line : log_) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
}

TEST_F(AppProgramTest, ANewAccountRegisteredInTheWindowIsLoggedInAndAResetIsAskedFor) {
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForLoginForm());
    Click(layout::secondLink);
    ASSERT_TRUE(WaitUntilShown(layout::formHeader, layout::resetHeaderColour)) << "the reset form never showed";
    TypeInto(layout::firstField, "tester@example.com");
    Click(layout::mainButton);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (service_->ReceivedAt("/wp-json/qrxapi/v1/resetpassword").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto resets = service_->ReceivedAt("/wp-json/qrxapi/v1/resetpassword");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].Field("email"), "tester@example.com");

    Click(layout::firstLink);
    ASSERT_TRUE(WaitForLoginForm());
    Click(layout::firstLink);
    ASSERT_TRUE(WaitUntilShown(layout::formHeader, layout::registerHeaderColour)) << "the register form never showed";
    TypeInto(layout::firstField, "newcomer@example.com");
    TypeInto(layout::secondField, "newcomer");
    TypeInto(layout::thirdField, "newcomer-password");
    Click(layout::mainButton);
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore)) << "registering did not lead to the pages";
    const auto account = service_->FindAccount("newcomer");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->email, "newcomer@example.com");
    EXPECT_EQ(SavedPassword(), "newcomer-password");
    Quit();
}

TEST_F(AppProgramTest, AWrongPasswordShowsTheServicesMessageAndKeepsNothing) {
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForLoginForm());
    ASSERT_EQ(ErrorTextPixels(layout::errorLabel), 0);
    // While a field is edited the header slides up out of the lower half of its place, and stays up
    // while the focus goes from one field to the other.
    constexpr layout::UiRect headerLowerHalf{layout::formHeader.x, layout::formHeader.height / 2,
                                             layout::formHeader.width, layout::formHeader.height / 2};
    ASSERT_TRUE(WaitUntilShown(headerLowerHalf, layout::loginHeaderColour));
    // "abc" is no e-mail address: the form says so and sends nothing.
    TypeInto(layout::firstField, "abc");
    EXPECT_TRUE(WaitUntilShown(headerLowerHalf, layout::backgroundColour)) << "the header did not slide up";
    TypeInto(layout::secondField, "whatever");
    EXPECT_TRUE(Shows(render_test::XScreenshot(), headerLowerHalf, layout::backgroundColour))
        << "the header came back while the focus went to the password field";
    Click(layout::mainButton);
    EXPECT_TRUE(WaitUntilShown(headerLowerHalf, layout::loginHeaderColour))
        << "the header did not slide back once no field was edited";
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ErrorTextPixels(layout::errorLabel) < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const std::vector<bool> validation = ErrorText(layout::errorLabel);
    EXPECT_GE(std::count(validation.begin(), validation.end(), true), 100) << "no error message showed";
    EXPECT_TRUE(service_->ReceivedAt("/wp-json/qrxapi/v2/token").empty());

    // The account with a wrong password: the service's own, longer message replaces it.
    TypeInto(layout::firstField, "@example.com");
    Click(layout::mainButton);
    while (service_->ReceivedAt("/wp-json/qrxapi/v2/token").empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_EQ(service_->ReceivedAt("/wp-json/qrxapi/v2/token").size(), 1u);
    EXPECT_EQ(service_->ReceivedAt("/wp-json/qrxapi/v2/token")[0].Field("username"), "abc@example.com");
    // Another message: other letters in the label.
    const auto changed = [&] {
        const std::vector<bool> now = ErrorText(layout::errorLabel);
        int differ = 0;
        for (std::size_t i = 0; i < now.size() && i < validation.size(); ++i) differ += now[i] != validation[i];
        return differ;
    };
    while (changed() < 300 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GE(changed(), 300) << "the service's message never showed";
    EXPECT_GE(ErrorTextPixels(layout::errorLabel), 100);
    EXPECT_TRUE(WaitForLoginForm());
    EXPECT_EQ(SavedPassword(), std::nullopt);
    Quit();
    bool logged = false;
    for (const std::string& line : log_) logged |= line.find("The username or password you entered is incorrect.") != std::string::npos;
    EXPECT_TRUE(logged) << "the service's answer was not the wrong-password one";
}

TEST_F(AppProgramTest, TheBottomBarOpensEachPageAndTheLinksOpenAsHttpsOrMail) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(WaitUntilOnlyTabExpanded(MenuScreens::Explore)) << "the first page's tab is not expanded";
    EXPECT_TRUE(WaitUntilShown(layout::safeArea, layout::safeAreaColour)) << "no safe-area strip over the page";
    for (MenuScreens page : {MenuScreens::Scenes, MenuScreens::Notifications, MenuScreens::MyProfile,
                             MenuScreens::Explore}) {
        ClickTab(page);
        EXPECT_TRUE(WaitForPage(page)) << "page " << static_cast<int>(page) << " did not open from its tab";
        EXPECT_TRUE(WaitUntilOnlyTabExpanded(page)) << "page " << static_cast<int>(page) << "'s tab did not expand";
    }
    // The new-scan page hides the bottom bar and the safe-area strip; its close button comes back to
    // explore, bar, strip and all.
    ClickTab(MenuScreens::NewScan);
    ASSERT_TRUE(WaitForPage(MenuScreens::NewScan));
    EXPECT_TRUE(WaitUntilShown(layout::navigationBar, layout::backgroundColour)) << "the bottom bar stayed";
    EXPECT_TRUE(WaitUntilShown(layout::safeArea, layout::backgroundColour)) << "the safe-area strip stayed";
    Click(layout::PageButton(1));
    EXPECT_EQ(WaitForLinks(1), std::vector<std::string>{"https://store.example/details?id=com.example.scans"});
    Click(layout::PageButton(4));
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    EXPECT_TRUE(WaitUntilShown(layout::navigationBar, layout::tabColour)) << "the bottom bar did not come back";
    EXPECT_TRUE(WaitUntilShown(layout::safeArea, layout::safeAreaColour)) << "the safe-area strip did not come back";
    EXPECT_TRUE(WaitUntilOnlyTabExpanded(MenuScreens::Explore));

    // Profile, about: rating the app opens the store's web page; contacting opens a mail.
    ClickTab(MenuScreens::MyProfile);
    ASSERT_TRUE(WaitForPage(MenuScreens::MyProfile));
    Click(layout::ProfileButton(2));
    ASSERT_TRUE(WaitUntilShown(layout::pageHeader, layout::aboutHeaderColour)) << "the about panel never showed";
    Click(layout::LinkButton(7));
    Click(layout::LinkButton(6));
    const std::vector<std::string> links = WaitForLinks(3);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[1], "https://store.example/details?id=com.example.scans");
    EXPECT_EQ(links[2], "mailto:support@example.com?subject:&body:");
    // Another page hides the about panel.
    ClickTab(MenuScreens::Explore);
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    ClickTab(MenuScreens::MyProfile);
    EXPECT_TRUE(WaitForPage(MenuScreens::MyProfile)) << "the about panel was still over the profile page";
    Quit();
}

TEST_F(AppProgramTest, TheDeployTargetChoosesTheWindowAndTheColumnFollowsItsSize) {
    Start();
    if (HasFatalFailure()) return;
    EXPECT_EQ(window_->width(), 400);
    EXPECT_EQ(window_->height(), 800);
    Quit();
    Start({"--deploy-target", "VisualizerStandaloneDesktopApp"});
    if (HasFatalFailure()) return;
    EXPECT_EQ(window_->width(), 1280);
    EXPECT_EQ(window_->height(), 720);
    // The phone column stands in the middle of the landscape window.
    EXPECT_TRUE(WaitForLoginForm());
    // A window made narrow and tall keeps the column whole, scaled to its height.
    ASSERT_TRUE(window_->Resize(500, 1000));
    EXPECT_TRUE(WaitForLoginForm());
    TypeInto(layout::firstField, "abc");
    Click(layout::mainButton);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ErrorTextPixels(layout::errorLabel) < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GE(ErrorTextPixels(layout::errorLabel), 100) << "the controls did not follow the resized window";
    Quit();
}

TEST_F(AppProgramTest, AProfileRecordTheServiceRefusesShowsItsMessageInTheWindow) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    service_->Inject("/wp-json/qrxapi/v2/getuserdata",
                     testing_support::FakeService::Injection::Status(
                         403, R"({"code":"jwt_auth_invalid_token","message":"Expired token"})"));
    const auto accentPixels = [this] { return AccentPixels(*window_); };
    ASSERT_LT(accentPixels(), 100);
    ClickTab(MenuScreens::MyProfile);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (accentPixels() < 1500 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GE(accentPixels(), 1500) << "no message panel showed";
    // Its close button, in the middle at the panel's foot, takes it away.
    ASSERT_TRUE(window_->Click(window_->width() / 2, window_->height() / 2 + window_->height() * 55 / 800));
    while (accentPixels() >= 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_LT(accentPixels(), 100) << "the message did not close";
    // Under it, the profile page as it was.
    EXPECT_TRUE(WaitForPage(MenuScreens::MyProfile));
    Quit();
}

// The new-scan page with the synthetic camera: in a landscape window a press records after the countdown
// until the time limit, into an MP4 of the camera's size at 30 frames per second without sound.
TEST_F(AppProgramTest, TheNewScanPageRecordsTheCameraUntilTheTimeLimit) {
    Start({"--deploy-target", "VisualizerStandaloneDesktopApp"});
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ClickTab(MenuScreens::NewScan);
    ASSERT_TRUE(WaitForPage(MenuScreens::NewScan));
    ASSERT_TRUE(app_->WaitForLog("Active web cam: "));
    // The preview shows the moving test pattern, not the empty panel behind it.
    const auto previewChanges = [this] {
        const std::vector<std::uint8_t> first = Pixels(layout::cameraPreview);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return first != Pixels(layout::cameraPreview);
    };
    EXPECT_TRUE(previewChanges()) << "the camera preview did not move";

    Click(layout::PageButton(3));
    // Busy: the record button turns into the red stop button at once, while the countdown runs.
    EXPECT_TRUE(WaitUntilShown(layout::PageButton(3), layout::PageHeaderColour(0))) << "the record button never turned";
    const auto waitLong = [this](const std::string& text) {
        for (int tries = 0; tries < 4; ++tries)
            if (app_->WaitForLog(text)) return true;
        return false;
    };
    ASSERT_TRUE(waitLong("Recording finished after ")) << "the recording never stopped by itself";
    const double reported = std::stod(app_->matched.substr(app_->matched.find("after ") + 6));
    EXPECT_GT(reported, 29.0);
    EXPECT_LT(reported, 29.5);
    ASSERT_TRUE(waitLong("Recording saved: "));
    const std::string clip = app_->matched.substr(app_->matched.find("saved: ") + 7);
    ASSERT_TRUE(fs::exists(clip)) << clip;
    EXPECT_TRUE(fs::path(clip).string().starts_with((folder_.path() / "cache").string())) << clip;
    EXPECT_FALSE(fs::exists(clip + ".part"));
    // Its size is the camera's: three quarters of the 1280 x 720 window, asked turned in landscape.
    bool ok = false;
    const std::string probe = engine::test::RunProgram(
        "ffprobe -v error -count_frames -of compact=p=0:nk=0 -show_entries "
        "stream=codec_type,width,height,avg_frame_rate,nb_read_frames:format=duration " +
            engine::test::Quoted(clip),
        ok);
    ASSERT_TRUE(ok) << probe;
    EXPECT_EQ(probe.find("codec_type=audio"), std::string::npos) << probe;
    EXPECT_NE(probe.find("codec_type=video|width=540|height=960|"), std::string::npos) << probe;
    // Frames come at the camera's pace with their real times: 30 a second at most (a busy machine's loop may
    // take fewer, never more).
    const std::string rate = probe.substr(probe.find("avg_frame_rate=") + 15);
    const double fps = std::stod(rate) / std::stod(rate.substr(rate.find('/') + 1));
    EXPECT_LE(fps, 30.5) << probe;
    const double duration = std::stod(probe.substr(probe.find("duration=") + 9));
    const int frames = std::stoi(probe.substr(probe.find("nb_read_frames=") + 15));
    // The clip spans its first to its last camera frame; the recorder counts from the frame it began in, so the
    // clip misses the start frame, the wait for the first new camera frame and the stop frame: a few of the
    // loop's frames, longer ones on a slow machine, and never more than one frame past the take.
    const double frameInterval = duration / std::max(1, frames - 1);
    EXPECT_LE(duration, reported + 1.0 / 30.0) << probe;
    EXPECT_GE(duration, reported - std::max(0.25, 5 * frameInterval)) << probe;
    EXPECT_NEAR(frames, fps * duration, 2) << probe;
    std::set<std::string> pictures;
    std::istringstream hashes(engine::test::RunProgram(
        "ffmpeg -v error -i " + engine::test::Quoted(clip) + " -f framemd5 -", ok));
    for (std::string line; std::getline(hashes, line);)
        if (!line.empty() && line[0] != '#') pictures.insert(line.substr(line.rfind(',') + 1));
    EXPECT_GT(pictures.size(), 100u) << "the frames do not differ";
    Quit();
}

TEST_F(AppProgramTest, InAPortraitWindowTheRecordButtonAsksForLandscape) {
    Start();
    if (HasFatalFailure()) return;
    LogIn();
    if (HasFatalFailure()) return;
    ClickTab(MenuScreens::NewScan);
    ASSERT_TRUE(WaitForPage(MenuScreens::NewScan));
    ASSERT_LT(AccentPixels(*window_), 100);
    Click(layout::PageButton(3));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (AccentPixels(*window_) < 1500 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GE(AccentPixels(*window_), 1500) << "no landscape message showed";
    Quit();
    EXPECT_EQ(std::count_if(log_.begin(), log_.end(),
                            [](const std::string& line) { return line.find("Recording") != std::string::npos; }),
              0);
}

// Without a keyring the login is kept in a private file; a damaged one is a message, not a crash, and the
// other preferences stay.
TEST_F(AppProgramTest, ADamagedSavedLoginShowsTheLoginFormWithAMessage) {
    environment_.back() = "DBUS_SESSION_BUS_ADDRESS=disabled:";
    const fs::path data = folder_.path() / "data";
    fs::create_directories(data);
    std::ofstream(data / "preferences.json") << R"({"username": "tester@example.com", "statTimesBeenToVisualizer": 3})";
    std::ofstream(data / "credentials.json") << "{damaged";
    fs::permissions(data / "credentials.json", fs::perms::owner_read | fs::perms::owner_write);
    Start();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(WaitForLoginForm());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ErrorTextPixels(layout::errorLabel) < 100 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_GE(ErrorTextPixels(layout::errorLabel), 100) << "no message about the saved login";
    EXPECT_TRUE(service_->ReceivedAt("/wp-json/qrxapi/v2/token").empty());
    // Logging in again replaces the damaged file.
    TypeInto(layout::secondField, kPassword);
    Click(layout::mainButton);
    // The notice at the top of the window says that the login is kept outside a keyring.
    const auto noticePixels = [this] {
        const engine::Image shot = render_test::XScreenshot();
        int count = 0;
        for (int y = 25; y < 60; ++y)
            for (int x = window_->width() / 4; x < window_->width() * 3 / 4; ++x) {
                const glm::u8vec4 p = shot.GetPixel(window_->x() + x, window_->y() + y);
                count += glm::length(glm::vec3(p.r, p.g, p.b) / 255.0f - glm::vec3(0.11f, 0.12f, 0.15f)) < 0.05f;
            }
        return count;
    };
    while (noticePixels() < 2000 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_GE(noticePixels(), 2000) << "no notice about the unprotected login";
    // It dims the page while it stands; then the explore page shows plainly.
    ASSERT_TRUE(WaitForPage(MenuScreens::Explore));
    Quit();
    EXPECT_NE(Content(data / "preferences.json").find("statTimesBeenToVisualizer"), std::string::npos);
    EXPECT_EQ(fs::status(data / "credentials.json").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    bool toldUnprotected = false;
    for (const std::string& line : log_) toldUnprotected |= line.find("unprotected") != std::string::npos;
    EXPECT_TRUE(toldUnprotected);
}

}  // namespace
