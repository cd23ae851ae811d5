/*
 * Gives the inbox the service's answers as text and checks the rows, headers and height it builds
 * from them. The list is built over several frames, so tests step the loop before they look.
 * Records live in a new and an old list, shown under Today and Read, and leaving the page moves
 * the new ones over. The fixture supplies the functions that create rows and headers and notes
 * each object they make.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/notifications/NotificationInboxItem.h"
#include "app/notifications/NotificationsInboxManager.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/PanelTestCanvas.h"

namespace {

using quorrix::NotificationInboxItem;
using quorrix::NotificationsInboxManager;

// The inbox with rows and headers that are plain objects, reading the service's answers as they come.
class NotificationsInboxTest : public core_test::PanelTestCanvas {
protected:
    void SetUp() override {
        PanelTestCanvas::SetUp();
        content = &Element("Content", {0, 0}, {400, 0});
        inbox = engine::SceneObject::Create("Inbox")->AddComponent<NotificationsInboxManager>();
        inbox->scrollViewContent = content;
        // Round numbers make the expected height easy to work out: a row takes 90 + 4 and a header
        // 30 + 4.
        inbox->spacing = 4.0f;
        inbox->rowHeight = 90.0f;
        inbox->headerHeight = 30.0f;
        // The inbox calls this whenever it needs a row. The object becomes a child of the given
        // parent, which is how the tests can later count or walk the content's children.
        inbox->notificationItem = [this](engine::RectTransform& parent) -> NotificationInboxItem& {
            auto& row = *engine::NewUiObject("Row", &parent.transform()).sceneObject().AddComponent<NotificationInboxItem>();
            rows.push_back(&row);
            return row;
        };
        inbox->notificationPanel = [this](engine::RectTransform& parent) -> engine::Text& {
            auto& header = *engine::NewUiObject("Header", &parent.transform()).sceneObject().AddComponent<engine::Text>();
            headers.push_back(&header);
            return header;
        };
        inbox->emptyNotificationsWaring = engine::SceneObject::Create("Empty");
        // Hidden at first, so that a visible message is proof that the inbox switched it on.
        inbox->emptyNotificationsWaring->SetActive(false);
    }

    static void Frames(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) engine::FrameLoop::RunFrame(1.0 / 60.0);
    }

    engine::RectTransform* content = nullptr;
    NotificationsInboxManager* inbox = nullptr;
    // These two lists only grow, in order of creation. After a rebuild they can still hold
    // pointers to removed objects, so tests that rebuild the list look at the content's children
    // instead.
    std::vector<NotificationInboxItem*> rows;
    std::vector<engine::Text*> headers;
};

TEST_F(NotificationsInboxTest, AnEmptyAnswerShowsTheEmptyMessageAndNoRow) {
    inbox->GetNotificationsSucess("[]");
    Frames(0.5);
    EXPECT_TRUE(inbox->emptyNotificationsWaring->activeSelf());
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(headers.empty());
    // The flag has to be down again once the answer has been handled.
    EXPECT_FALSE(inbox->reloadList);
}

TEST_F(NotificationsInboxTest, ThreeRecordsShowUnderReadNewestLastInTheAnswerFirst) {
    inbox->GetNotificationsSucess(R"([{"nid":"A","msg_title":"a","date":"2024-03-05 15:07:00"},
                                      {"nid":"B","msg_title":"b"},{"nid":"C","msg_title":"c","unknown":"x"}])");
    // The first row and the whole height come together; the rows follow one after another.
    Frames(1.0 / 30.0);
    ASSERT_EQ(rows.size(), 1u);
    // Three rows and one header: 3 * 94 + 34 = 316. The full height is set while only one row
    // exists, so the scroll range does not change as the others appear.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 3 * (90.0f + 4.0f) + (30.0f + 4.0f));
    Frames(0.5);
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0]->text, "Read");
    // The service sends the newest record last and the page shows it first, so C leads and A ends
    // the list.
    EXPECT_EQ(rows[0]->notification.nid, "C");
    EXPECT_EQ(rows[2]->notification.nid, "A");
    // The title is followed by a dash inside the bold part even when the record has no body.
    EXPECT_EQ(rows[0]->notificationDescription, "<b>c - </b>");
    EXPECT_FALSE(inbox->emptyNotificationsWaring->activeSelf());
    EXPECT_EQ(inbox->notificationsLenght, 3);
}

TEST_F(NotificationsInboxTest, AnAnswerThatIsNoListEmptiesThePageWithItsMessage) {
    // A readable list comes first, so that there is a row which the bad answer has to remove.
    inbox->GetNotificationsSucess(R"([{"nid":"A"}])");
    Frames(0.5);
    ASSERT_EQ(rows.size(), 1u);
    inbox->GetNotificationsSucess(R"({"code":"rest_error"})");
    Frames(0.5);
    EXPECT_TRUE(inbox->emptyNotificationsWaring->activeSelf());
    // The header must go too, not just the row, or an empty Read section would stay above the
    // message.
    EXPECT_EQ(content->transform().childCount(), 0u);
    EXPECT_TRUE(Logged("the notifications list cannot be read"));
}

// A push that the user has not seen is listed under "Today" with the bubble; once the page is left the
// records are read: one list, the rows gone until the next opening builds them.
TEST_F(NotificationsInboxTest, ANewRecordIsListedUnderTodayUntilTheNewOnesAreMarkedRead) {
    inbox->notificationBubble = engine::SceneObject::Create("Bubble");
    inbox->notificationBubble->SetActive(false);
    inbox->GetNotificationsSucess(R"([{"nid":"A"}])");
    Frames(0.5);
    quorrix::NotificationData pushed;
    pushed.nid = "P";
    // Adding a new record shows the bubble at once, while the rebuilt list needs the frames
    // stepped below.
    inbox->AddNotificationToList(pushed, NotificationsInboxManager::NotificationType::newNotification);
    EXPECT_TRUE(inbox->notificationBubble->activeSelf());
    Frames(0.5);
    std::vector<std::string> shown;
    // Walks the content in child order, which is the order on the page. A header contributes its
    // text and a row its id, so one comparison covers both grouping and sequence.
    for (std::size_t i = 0; i < content->transform().childCount(); ++i) {
        engine::SceneObject& child = content->transform().GetChild(i)->sceneObject();
        if (const auto* header = child.GetComponent<engine::Text>()) shown.push_back(header->text);
        if (const auto* row = child.GetComponent<NotificationInboxItem>()) shown.push_back(row->notification.nid);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Today", "P", "Read", "A"}));
    // Two rows and two headers: 2 * 94 + 2 * 34 = 256.
    EXPECT_FLOAT_EQ(content->sizeDelta.y, 2 * (90.0f + 4.0f) + 2 * (30.0f + 4.0f));

    inbox->ChangeNewNotificationsToRead();
    EXPECT_FALSE(inbox->notificationBubble->activeSelf());
    EXPECT_EQ(content->transform().childCount(), 0u);
    EXPECT_TRUE(inbox->notifications_new.empty()) << "a read record would be listed twice";
    ASSERT_EQ(inbox->notifications_old.size(), 2u);
    // The record just read goes ahead of the older one and keeps its place as the newer of the
    // two.
    EXPECT_EQ(inbox->notifications_old[0].nid, "P");
    EXPECT_EQ(inbox->notifications_old[1].nid, "A");
}

}  // namespace
