#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <sstream>
#include <thread>
#include <vector>

#include "app/MenuScreens.h"
#include "engine/render/Image.h"
#include "engine/storage/CredentialStorage.h"
#include "engine/storage/Settings.h"
#include "scenes/app/AppLayout.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/engine/video/ProgramRun.h"
#include "tests/programs/ViewerProcess.h"
#include "tests/programs/VirtualDisplay.h"
#include "tests/programs/XdoWindow.h"
#include "tests/support/FakeService.h"
#include "tests/support/KeyringSession.h"
#include "tests/support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
namespace layout = quorrix::app_layout;
using program_test::ViewerProcess;
using program_test::XdoWindow;

const std::string kApp = std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-app";
const std::string kPassword = "tester-password";

std::string Content(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The app in a window of its own virtual display, against the fake service, with a keyring of its own and
// its folders in a temporary one. Links go to a recorder instead of a browser.
class AppProgramTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { service_ = new testing_support::FakeService(); }
    static void TearDownTestSuite() {
        delete service_;
        service_ = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(keyring_.started()) << "dbus-daemon and gnome-keyring-daemon are needed";
        service_->ClearReceived();
        const fs::path recorder = folder_.path() / "open-link";
        std::ofstream(recorder) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (folder_.path() / "links").string()
                                << "'\n";
        fs::permissions(recorder, fs::perms::owner_all);
        environment_ = {"QUORRIX_DATA_DIR=" + (folder_.path() / "data").string(),
                        "HOME=" + folder_.path().string(),
                        "XDG_CONFIG_HOME=" + (folder_.path() / "config").string(),
                        "XDG_CACHE_HOME=" + (folder_.path() / "cache").string(),
                        "QUORRIX_BACKEND=Production",
                        "QUORRIX_DOMAIN=127.0.0.1:" + std::to_string(service_->Port()) + "/",
                        "QUORRIX_CA_BUNDLE=" + service_->CaBundle().string(),
                        "QUORRIX_URL_OPENER=" + recorder.string(),
                        "QUORRIX_APPLICATION_ID=com.example.scans",
                        "QUORRIX_SUPPORT_EMAIL=support@example.com",
                        "QUORRIX_LINK_STORE_WEB_PAGE=https://store.example/details?id=",
                        "DBUS_SESSION_BUS_ADDRESS=" + keyring_.address()};
        // This process reads the same keyring and data folder to see what the app kept.
        setenv("DBUS_SESSION_BUS_ADDRESS", keyring_.address().c_str(), 1);
        setenv("QUORRIX_DATA_DIR", (folder_.path() / "data").c_str(), 1);
        engine::Settings::Reload();
        engine::CredentialStorage::Reset();
    }

    void TearDown() override {
        app_.reset();
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
        unsetenv("QUORRIX_DATA_DIR");
        engine::CredentialStorage::Reset();
    }

    void Start(std::vector<std::string> args = {}) {
        app_ = std::make_unique<ViewerProcess>(std::move(args), program_test::VirtualDisplay::Wrapper("1280x1024x24"),
                                               environment_, kApp);
        ASSERT_TRUE(app_->started());
        ASSERT_TRUE(display_.Adopt(*app_)) << app_->matched;
        window_ = XdoWindow::Find("quorrix-app");
        ASSERT_TRUE(window_) << "the app's window never showed";
    }

    // Ends the app and keeps its log: once it has ended, the log is read to its end.
    void Quit() {
        EXPECT_EQ(app_->Stop(), 0);
        app_->WaitForLog("\x01");
        log_.insert(log_.end(), app_->passed.begin(), app_->passed.end());
        app_.reset();
    }

    // A point of the phone column in window pixels: the column is scaled to the window's height, centred.
    std::pair<int, int> Point(layout::UiRect rect, float fx = 0.5f, float fy = 0.5f) const {
        const float scale = static_cast<float>(window_->height()) / layout::frameHeight;
        const float left = (static_cast<float>(window_->width()) - layout::frameWidth * scale) / 2.0f;
        return {static_cast<int>(left + (rect.x + rect.width * fx) * scale),
                static_cast<int>((rect.y + rect.height * fy) * scale)};
    }

    void Click(layout::UiRect rect) const {
        const auto [x, y] = Point(rect);
        ASSERT_TRUE(window_->Click(x, y));
    }

    // The rectangle's pixels on the screen now.
    std::vector<std::uint8_t> Pixels(layout::UiRect rect) const {
        const engine::Image shot = render_test::XScreenshot();
        const auto [left, top] = Point(rect, 0.0f, 0.0f);
        const auto [right, bottom] = Point(rect, 1.0f, 1.0f);
        std::vector<std::uint8_t> pixels;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const glm::u8vec4 p = shot.GetPixel(window_->x() + x, window_->y() + y);
                pixels.insert(pixels.end(), {p.r, p.g, p.b});
            }
        return pixels;
    }

    // Typing goes to the field only while it has the focus: the next click waits until the field shows
    // other text and has stopped changing (the deadline only guards against a hang).
    void TypeInto(layout::UiRect field, const std::string& text) const {
        Click(field);
        const std::vector<std::uint8_t> before = Pixels(field);
        ASSERT_TRUE(window_->Type(text));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::vector<std::uint8_t> last = Pixels(field);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            std::vector<std::uint8_t> now = Pixels(field);
            if (now == last && now != before) return;
            last = std::move(now);
        }
        FAIL() << "the field never showed what was typed";
    }

    // The mean colour of the rectangle's left strip (clear of centred titles) on the screen.
    static glm::vec3 MeanColour(const engine::Image& shot, const XdoWindow& window, std::pair<int, int> from,
                                std::pair<int, int> to) {
        glm::vec3 sum(0.0f);
        int count = 0;
        for (int y = from.second; y < to.second; ++y)
            for (int x = from.first; x < to.first; ++x) {
                const auto p = shot.GetPixel(window.x() + x, window.y() + y);
                sum += glm::vec3(p[0], p[1], p[2]) / 255.0f;
                ++count;
            }
        return count ? sum / static_cast<float>(count) : sum;
    }

    bool Shows(const engine::Image& shot, layout::UiRect rect, glm::vec4 colour) const {
        const glm::vec3 mean = MeanColour(shot, *window_, Point(rect, 0.01f, 0.1f), Point(rect, 0.08f, 0.4f));
        return glm::length(mean - glm::vec3(colour)) < 0.08f;
    }

    // Screenshots until `rect` shows `colour`; the deadline only guards against a hang.
    bool WaitUntilShown(layout::UiRect rect, glm::vec4 colour) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const engine::Image shot = render_test::XScreenshot();
            if (shot.width > 0 && Shows(shot, rect, colour)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    }

    // Where the rectangle shows the error labels' colour: the message's letters.
    std::vector<bool> ErrorText(layout::UiRect rect) const {
        const engine::Image shot = render_test::XScreenshot();
        const auto [left, top] = Point(rect, 0.0f, 0.0f);
        const auto [right, bottom] = Point(rect, 1.0f, 1.0f);
        std::vector<bool> letters;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto p = shot.GetPixel(window_->x() + x, window_->y() + y);
                letters.push_back(p[0] > 180 && p[1] < 140 && p[2] < 140);
            }
        return letters;
    }
    int ErrorTextPixels(layout::UiRect rect) const {
        const std::vector<bool> letters = ErrorText(rect);
        return static_cast<int>(std::count(letters.begin(), letters.end(), true));
    }

    // Links the app handed to the opener, one a line.
    std::vector<std::string> OpenedLinks() const {
        std::vector<std::string> links;
        std::istringstream lines(Content(folder_.path() / "links"));
        for (std::string line; std::getline(lines, line);) links.push_back(line);
        return links;
    }
    // Waits for the opener to have run `count` times; the deadline only guards against a hang.
    std::vector<std::string> WaitForLinks(std::size_t count) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (OpenedLinks().size() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return OpenedLinks();
    }

    void LogIn() {
        ASSERT_TRUE(WaitForLoginForm()) << "the login form never showed";
        TypeInto(layout::firstField, "tester@example.com");
        TypeInto(layout::secondField, kPassword);
        Click(layout::mainButton);
        ASSERT_TRUE(WaitForPage(quorrix::MenuScreens::Explore)) << "the explore page never showed after logging in";
    }

    // Screenshots until the opened page's tab alone shows its expanded highlight.
    bool WaitUntilOnlyTabExpanded(quorrix::MenuScreens page) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const engine::Image shot = render_test::XScreenshot();
            bool only = shot.width > 0;
            for (int tab = 0; tab < quorrix::menuScreenCount && only; ++tab)
                only = Shows(shot, layout::Tab(tab),
                             tab == static_cast<int>(page) ? layout::tabOnColour : layout::tabColour);
            if (only) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
        return false;
    }

    bool WaitForLoginForm() const { return WaitUntilShown(layout::formHeader, layout::loginHeaderColour); }
    bool WaitForPage(quorrix::MenuScreens page) const {
        return WaitUntilShown(layout::pageHeader, layout::PageHeaderColour(static_cast<int>(page)));
    }
    void ClickTab(quorrix::MenuScreens page) const { Click(layout::Tab(static_cast<int>(page))); }

    std::optional<std::string> SavedPassword() const {
        const auto saved = engine::CredentialStorage::Get("password");
        return saved.ok() ? *saved : std::nullopt;
    }

    static inline testing_support::FakeService* service_ = nullptr;
    testing_support::TempFolder folder_;
    testing_support::KeyringSession keyring_;
    std::vector<std::string> environment_;
    program_test::VirtualDisplay display_;
    std::unique_ptr<ViewerProcess> app_;
    std::optional<XdoWindow> window_;
    std::vector<std::string> log_;
};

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

// The shared layer's accent: the message panel's stripe and close button.
constexpr glm::vec3 kAccent{0.18f, 0.56f, 0.95f};

// Pixels of the accent in the middle of the window, where the message panel stands.
int AccentPixels(const XdoWindow& window) {
    const engine::Image shot = render_test::XScreenshot();
    int count = 0;
    for (int y = window.height() * 3 / 8; y < window.height() * 5 / 8; ++y)
        for (int x = 0; x < window.width(); ++x) {
            const glm::u8vec4 p = shot.GetPixel(window.x() + x, window.y() + y);
            count += glm::length(glm::vec3(p.r, p.g, p.b) / 255.0f - kAccent) < 0.06f;
        }
    return count;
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
    // The clip spans its first to its last camera frame; the recorder counts from the frame it began in.
    EXPECT_NEAR(duration, reported, 2.0 / 30.0) << probe;
    const int frames = std::stoi(probe.substr(probe.find("nb_read_frames=") + 15));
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
