#pragma once

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/MenuScreens.h"
#include "engine/render/Image.h"
#include "engine/storage/CredentialStorage.h"
#include "engine/storage/Settings.h"
#include "scenes/app/AppLayout.h"
#include "tests/engine/render/XScreenshot.h"
#include "tests/programs/ViewerProcess.h"
#include "tests/programs/VirtualDisplay.h"
#include "tests/programs/XdoWindow.h"
#include "tests/support/FakeService.h"
#include "tests/support/KeyringSession.h"
#include "tests/support/TempFolder.h"

namespace program_test {

namespace fs = std::filesystem;
namespace layout = quorrix::app_layout;

inline const std::string kApp = std::string(QUORRIX_BINARY_DIR) + "/programs/quorrix-app";
inline const std::string kPassword = "tester-password";

inline std::string Content(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The shared layer's accent: the message panel's stripe and close button.
constexpr glm::vec3 kAccent{0.18f, 0.56f, 0.95f};

// Pixels of the accent in the middle of the window, where the message panel stands.
inline int AccentPixels(const XdoWindow& window) {
    const engine::Image shot = render_test::XScreenshot();
    int count = 0;
    for (int y = window.height() * 3 / 8; y < window.height() * 5 / 8; ++y)
        for (int x = 0; x < window.width(); ++x) {
            const glm::u8vec4 p = shot.GetPixel(window.x() + x, window.y() + y);
            count += glm::length(glm::vec3(p.r, p.g, p.b) / 255.0f - kAccent) < 0.06f;
        }
    return count;
}

// The app in a window of its own virtual display, against the fake service, with a keyring of its own and
// its folders in a temporary one. Links go to a recorder instead of a browser.
class AppWindowTest : public ::testing::Test {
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

    // Clicks as a person would: once what is on screen has stopped moving, since panels and pages that slide
    // or fade in take no clicks until they have arrived (a screen that keeps moving is clicked after the wait).
    void Click(layout::UiRect rect) const {
        WaitUntilStill();
        const auto [x, y] = Point(rect);
        ASSERT_TRUE(window_->Click(x, y));
    }

    void WaitUntilStill() const {
        const layout::UiRect whole{0, 0, layout::frameWidth, layout::frameHeight};
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        std::vector<std::uint8_t> last = Pixels(whole);
        while (std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::vector<std::uint8_t> now = Pixels(whole);
            if (now == last) return;
            last = std::move(now);
        }
    }

    // The rectangle's pixels on the screen now.
    std::vector<std::uint8_t> Pixels(layout::UiRect rect) const {
        const engine::Image shot = render_test::XScreenshot();
        const auto [left, top] = Point(rect, 0.0f, 0.0f);
        const auto [right, bottom] = Point(rect, 1.0f, 1.0f);
        std::vector<std::uint8_t> pixels;
        // A screenshot that failed, or a window reaching past the screen's edge, leaves those pixels out.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const int screenX = window_->x() + x, screenY = window_->y() + y;
                if (screenX < 0 || screenY < 0 || screenX >= shot.width || screenY >= shot.height) continue;
                const glm::u8vec4 p = shot.GetPixel(screenX, screenY);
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

    // Screenshots until the message panel stands in the window; the deadline only guards against a hang.
    bool WaitForMessage() const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            if (AccentPixels(*window_) >= 1500) return true;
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

    void SubmitLogin() {
        ASSERT_TRUE(WaitForLoginForm()) << "the login form never showed";
        TypeInto(layout::firstField, "tester@example.com");
        TypeInto(layout::secondField, kPassword);
        Click(layout::mainButton);
    }

    void LogIn() {
        SubmitLogin();
        if (::testing::Test::HasFatalFailure()) return;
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

}  // namespace program_test
