/*
 * Feeds pushes to the notification component and watches what its listeners do: two red dots light
 * up, and a banner slides in and out. The component turns a push into a record and raises one
 * static event, to which dots and banner react on their own. Opening a screen, a tap, a swipe or a
 * timer then undoes the reaction. As the event is static and outlives a test, the fixture empties
 * it before and after each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MenuScreens.h"
#include "app/NavigationController.h"
#include "app/notifications/BannerNotification.h"
#include "app/notifications/FirebaseNotifications.h"
#include "app/notifications/MyScenesRedDot.h"
#include "app/notifications/NotificationsRedDot.h"
#include "app/notifications/SwipeUpNotification.h"
#include "engine/os/Vibration.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "overlays/CanvasGroupSlider.h"
#include "tests/support/PanelTestCanvas.h"

namespace {

using quorrix::FirebaseNotifications;
using quorrix::NotificationData;

// The push as the push client hands it over on the main loop.
engine::PushMessage Push(const std::string& type, const std::string& headline) {
    // The body is derived from the headline, so First comes with the body First text.
    return {"service", {{"type_v3", type}, {"msg_title", headline}, {"body", headline + " text"}}, false};
}

class NotificationReactionsTest : public core_test::PanelTestCanvas {
protected:
    void SetUp() override {
        PanelTestCanvas::SetUp();
        // Cleared before the component and any listener exist, so that subscribers left by earlier
        // code do not hear this test's pushes.
        FirebaseNotifications::OnNotificationRecieved.Clear();
        push = engine::SceneObject::Create("Push")->AddComponent<FirebaseNotifications>();
    }
    void TearDown() override {
        // A listener may hold references to a test's local variables, as the one that fills heard
        // does, so it must not stay subscribed once the test has ended.
        FirebaseNotifications::OnNotificationRecieved.Clear();
        PanelTestCanvas::TearDown();
    }

    // Runs the loop in steps of a sixtieth of a second. Rounding in the sum can add a step, so the
    // tests keep their checks well away from the exact moment of a change.
    static void Frames(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) engine::FrameLoop::RunFrame(1.0 / 60.0);
    }

    FirebaseNotifications* push = nullptr;
};

TEST_F(NotificationReactionsTest, AKnownPushReachesEveryListenerAndAnUnknownOneNone) {
    std::vector<std::string> heard;
    FirebaseNotifications::OnNotificationRecieved.Subscribe(
        [&heard](const NotificationData& record) { heard.push_back(record.msg_title); });
    push->Notify(Push("preview_is_ready", "Ready"));
    // Differs from a known type in letter case alone. It is dropped with a log line that quotes
    // the text, and the pushes after it still get through.
    push->Notify(Push("Preview_Is_Ready", "Odd case"));
    push->Notify(Push("", "No type"));
    push->Notify(Push("limited_result", "Limited"));
    EXPECT_EQ(heard, (std::vector<std::string>{"Ready", "Limited"}));
    EXPECT_TRUE(Logged("A push was dropped: unknown notification type 'Preview_Is_Ready'"));
}

TEST_F(NotificationReactionsTest, ALimitedResultLightsTheInboxDotAloneAndOpeningThePageClearsIt) {
    engine::SceneObject& inboxDot = *engine::SceneObject::Create("InboxDot");
    engine::SceneObject& scenesDot = *engine::SceneObject::Create("ScenesDot");
    inboxDot.SetActive(false);
    scenesDot.SetActive(false);
    // Each dot component sits on its own object and switches a separate one. It therefore stays
    // alive to listen while its dot is inactive.
    engine::SceneObject::Create("Dots")->AddComponent<quorrix::NotificationsRedDot>()->redDotGameObject = &inboxDot;
    engine::SceneObject::Create("Dots")->AddComponent<quorrix::MyScenesRedDot>()->redDotGameObject = &scenesDot;
    push->Notify(Push("limited_result", "Limited"));
    EXPECT_TRUE(inboxDot.activeSelf());
    EXPECT_FALSE(scenesDot.activeSelf());
    // A failed scan concerns the scenes page, so this push lights the second dot, which the
    // limited result left dark.
    push->Notify(Push("scan_failed", "Failed"));
    EXPECT_TRUE(scenesDot.activeSelf());
    // An unrelated screen clears neither dot. Each goes out only when its own page opens, which
    // the next two events check one at a time.
    quorrix::NavigationController::OnScreenOpen.Invoke(quorrix::MenuScreens::Explore);
    EXPECT_TRUE(inboxDot.activeSelf() && scenesDot.activeSelf());
    quorrix::NavigationController::OnScreenOpen.Invoke(quorrix::MenuScreens::Notifications);
    EXPECT_FALSE(inboxDot.activeSelf());
    EXPECT_TRUE(scenesDot.activeSelf());
    quorrix::NavigationController::OnScreenOpen.Invoke(quorrix::MenuScreens::Scenes);
    EXPECT_FALSE(scenesDot.activeSelf());
}

// Adds a banner whose slider is shared by three parties: the banner slides it in, its tap and
// timer slide it out, and the swipe component slides it out as well.
class BannerTest : public NotificationReactionsTest {
protected:
    void SetUp() override {
        NotificationReactionsTest::SetUp();
        engine::RectTransform& panel = Element("Banner", {0, 200}, {400, 100});
        auto* group = panel.sceneObject().AddComponent<engine::CanvasGroup>();
        // The panel starts fully transparent, as it would be before a first push.
        group->alpha = 0.0f;
        slider = panel.sceneObject().AddComponent<quorrix::CanvasGroupSlider>();
        slider->slideDirection = quorrix::CanvasGroupSlider::Direction::Up;
        slider->fade = true;
        auto* bannerObject = engine::SceneObject::Create("BannerNotification");
        banner = bannerObject->AddComponent<quorrix::BannerNotification>();
        banner->notificationBanner = slider;
        banner->title = engine::NewUiObject("Title", &panel.transform()).sceneObject().AddComponent<engine::Text>();
        banner->button = panel.sceneObject().AddComponent<engine::Button>();
        bannerObject->AddComponent<quorrix::SwipeUpNotification>()->slider = slider;
    }

    quorrix::CanvasGroupSlider* slider = nullptr;
    quorrix::BannerNotification* banner = nullptr;
};

TEST_F(BannerTest, TheFirstPushsTimerHidesASecondOneThatCame4SecondsLater) {
    push->Notify(Push("upload_completed", "First"));
    Frames(1.0);
    EXPECT_TRUE(slider->IsActive());
    EXPECT_EQ(banner->title->text, "First");
    // Four seconds have now passed since the first push, so the second arrives while the first's
    // six-second timer still runs.
    Frames(3.0);
    push->Notify(Push("preview_is_ready", "Second"));
    Frames(1.0);
    EXPECT_EQ(banner->title->text, "Second");
    EXPECT_TRUE(slider->IsActive());
    // Six seconds after the first push the banner slides out; the second's timer then finds it gone.
    Frames(1.5);
    // At 6.5 seconds the banner is gone, although the second push is only 2.5 seconds old. A new
    // push replaces the title but does not extend the time.
    EXPECT_FALSE(slider->IsActive());
    Frames(4.0);
    EXPECT_FALSE(slider->IsActive());
    // One vibration for each of the two pushes, and none from the timers.
    EXPECT_EQ(engine::Vibration::count(), 2);
}

TEST_F(BannerTest, ATapSlidesTheBannerOutAndTheLastPushsActionsGoWithIt) {
    push->Notify(Push("post_updates", "News"));
    Frames(1.0);
    // The tap action exists only while a push is on show. If it stayed behind, the button would
    // still run an old push's action.
    EXPECT_TRUE(banner->button->onClick.HasSubscribers());
    banner->button->onClick.Invoke();
    Frames(1.0);
    EXPECT_FALSE(slider->IsActive());
    EXPECT_FALSE(banner->button->onClick.HasSubscribers());
}

TEST_F(BannerTest, OnlyAOneFingerSwipeOfMoreThan80PixelsUpHidesTheBanner) {
    const struct {
        glm::vec2 move;
        // The upward part decides: 100 and 90 pixels hide the banner, 60 is too short, and a move
        // of 100 sideways or down does nothing. The last case shows that some sideways drift is
        // allowed.
        bool hides;
    } cases[] = {{{0, 100}, true}, {{100, 0}, false}, {{0, 60}, false}, {{0, -100}, false}, {{60, 90}, true}};
    for (const auto& [move, hides] : cases) {
        push->Notify(Push("upload_completed", "Swipe"));
        Frames(1.0);
        ASSERT_TRUE(slider->IsActive());
        const glm::vec2 start{400, 300};
        // Each phase of the touch gets an input frame and a loop frame of its own, so the swipe
        // component sees the finger go down, move and lift in that order.
        engine::Input::BeginFrame(1.0f / 60.0f);
        engine::Input::FeedTouch(1, engine::TouchPhase::Began, start);
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        engine::Input::BeginFrame(1.0f / 60.0f);
        engine::Input::FeedTouch(1, engine::TouchPhase::Moved, start + move);
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        engine::Input::BeginFrame(1.0f / 60.0f);
        engine::Input::FeedTouch(1, engine::TouchPhase::Ended, start + move);
        engine::FrameLoop::RunFrame(1.0 / 60.0);
        // Only about 1.5 seconds have passed since the push, so a banner that is gone here was
        // hidden by the swipe and not by its six-second timer.
        Frames(0.5);
        EXPECT_EQ(!slider->IsActive(), hides) << move.x << "," << move.y;
        // Whatever the swipe did, the banner's own timer ends this round.
        Frames(6.0);
    }
}

}  // namespace
