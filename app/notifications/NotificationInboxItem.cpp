/*
 * Fills one inbox row from a notification and keeps its age and picture up to date. Setup stores
 * the record first, as the button, the thumbnail and the text all read it from there. A routine
 * started at creation rewrites the age each minute, and opening the notifications page retries a
 * thumbnail that has not been loaded.
 */
#include "app/notifications/NotificationInboxItem.h"

#include "app/MenuScreens.h"
#include "app/NavigationController.h"
#include "app/notifications/NotificationActions.h"
#include "app/notifications/NotificationAge.h"
#include "engine/core/Log.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "ui/RichText.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <stdexcept>

namespace quorrix {

void NotificationInboxItem::OnCreate() {
    StartRoutine(UpdateTimeStamp());
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::Notifications) ReloadThumbnail();
    });
}

void NotificationInboxItem::Setup(const NotificationData& record) {
    notification = record;
    SetupCheckButton();
    LoadThumbnail();
    // Kept without the age, so that SetTimeStamp can rebuild the whole text each time instead of
    // adding one age after another.
    notificationDescription = RichText::BoldText(notification.msg_title + " - ") + notification.body;
    SetTimeStamp();
}

void NotificationInboxItem::SetupCheckButton() {
    if (!checkButton) return;
    // Setup can run again on the same row, and the old listener would still open the previous
    // target.
    checkButton->onClick.Clear();
    NotificationType type;
    try {
        type = notification.Type();
    } catch (const std::out_of_range&) {
        // A type the app does not know has no target, so the row keeps its text but loses its
        // button.
        checkButton->sceneObject().SetActive(false);
        return;
    }
    // A failed share has nothing to open from its own row.
    checkButton->sceneObject().SetActive(type != NotificationType::ErrorSharedTwitter);
    checkButton->onClick.Subscribe(*this, [type] { OpenNotificationTarget(type, NavigationController::Instance()); });
}

void NotificationInboxItem::SetTimeStamp() {
    if (!description) return;
    const auto age = NotificationAgeText(notification.date, std::chrono::system_clock::now());
    if (!age) engine::Log::Warning("A notification's age cannot be shown: " + age.error());
    // A date that cannot be read costs the row only its age; the text is still shown.
    description->text = notificationDescription + (age ? RichText::ColorText(*age, "#B9B9B9") : std::string());
}

engine::Routine NotificationInboxItem::UpdateTimeStamp() {
    for (;;) {
        const NavigationController* navigation = NavigationController::Instance();
        // Ends the loop once another screen is active; without a controller it keeps running.
        if (navigation && navigation->ActiveScreen() != MenuScreens::Notifications) co_return;
        co_await engine::WaitSeconds(60.0);
        SetTimeStamp();
    }
}

void NotificationInboxItem::ReloadThumbnail() {
    if (!imageLoaded) LoadThumbnail();
}

void NotificationInboxItem::LoadThumbnail() {
    // imageLoaded stays false here, so the next opening of the page tries again.
    if (notification.preview_img.empty() || !apiRouter) return;
    std::string link = notification.preview_img;
    // Strips the backslashes of escaped slashes: "img\/7.png" becomes "img/7.png".
    std::erase(link, '\\');
    const engine::Ref<NotificationInboxItem> self(this);
    // Any finished request counts as loaded: a picture that cannot be had stays blank, not asked again.
    const auto finished = [self](const std::string* bytes) {
        // The answer may come after the row has been destroyed, so the reference is tested before
        // anything is touched.
        if (!self) return;
        self->imageLoaded = true;
        // A null pointer comes from the error callback and means there are no bytes to decode.
        if (!bytes || !self->thumbnail) return;
        auto image = engine::ImageCodec::Decode(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
        if (!image) return engine::Log::Warning("A notification's thumbnail cannot be read: " + image.error());
        self->thumbnail->texture = std::make_shared<engine::Texture2D>(std::move(*image));
    };
    apiRouter->DownloadRequest(
        link, [](float) {}, [finished](const ErrorResponse&) { finished(nullptr); },
        [finished](const engine::WebRequest& response) { finished(&response.Text()); });
}

}  // namespace quorrix
