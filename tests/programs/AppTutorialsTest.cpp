#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "tests/programs/AppWindowTest.h"

namespace {

namespace layout = quorrix::app_layout;
using quorrix::MenuScreens;

// The picture of video 1 above its controls, which stay on screen while it is paused.
const layout::UiRect kPicture = layout::InTutorialVideo(1, {0, 0, 360, 140});

class AppTutorialsTest : public program_test::AppWindowTest {
protected:
    // Polls until the condition holds; the deadline only guards against a hang.
    static bool WaitFor(const std::function<bool()>& condition) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!condition() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return condition();
    }

    // A click at once, for a screen that keeps moving while a video plays.
    void ClickNow(layout::UiRect rect) const {
        const auto [x, y] = Point(rect);
        ASSERT_TRUE(window_->Click(x, y));
    }
};

TEST_F(AppTutorialsTest, TheSideMenuOpensTheTutorialsWhoseVideoPlaysAndHoldsStillWhenPaused) {
    Start();
    LogIn();
    ASSERT_FALSE(HasFatalFailure());
    ClickTab(MenuScreens::MyProfile);
    ASSERT_TRUE(WaitForPage(MenuScreens::MyProfile));
    Click(layout::moreButton);
    ASSERT_TRUE(WaitUntilShown(layout::pageHeader, layout::olderHeaderColour)) << "the side menu never showed";
    Click(layout::SideMenuItem(2));
    ASSERT_TRUE(WaitUntilShown(layout::pageHeader, layout::tutorialsHeaderColour)) << "the tutorials never showed";
    ASSERT_TRUE(WaitUntilShown(layout::TutorialVideo(1), layout::posterColour)) << "no poster before playing";

    const std::vector<std::uint8_t> poster = Pixels(kPicture);
    Click(layout::InTutorialVideo(1, layout::tutorialPlayButton));
    std::vector<std::uint8_t> first;
    ASSERT_TRUE(WaitFor([&] {
        first = Pixels(kPicture);
        return !first.empty() && first != poster;
    })) << "the poster never gave way to the video";
    ASSERT_TRUE(WaitFor([&] { return Pixels(kPicture) != first; })) << "the video's picture never changed";

    // The controls hid themselves a second after playback began: a tap on the picture brings them back,
    // and pause stops the picture where it is.
    const layout::UiRect button = layout::InTutorialVideo(1, layout::tutorialPlayButton);
    ASSERT_TRUE(WaitFor([&] {
        const engine::Image shot = render_test::XScreenshot();
        return shot.width > 0 && !Shows(shot, button, layout::buttonColour);
    })) << "the controls never hid";
    ClickNow(layout::InTutorialVideo(1, {0, 0, 360, 100}));
    ASSERT_TRUE(WaitUntilShown(button, layout::buttonColour)) << "a tap did not bring the controls back";
    ClickNow(button);
    std::vector<std::uint8_t> held;
    ASSERT_TRUE(WaitFor([&] {
        held = Pixels(kPicture);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return Pixels(kPicture) == held;
    })) << "the video never stopped";
    EXPECT_NE(held, poster) << "a paused video keeps its picture";
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(Pixels(kPicture), held) << "the paused picture moved";
    Quit();
}

}  // namespace
