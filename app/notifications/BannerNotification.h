#pragma once

#include "app/NotificationData.h"
#include "common/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace quorrix {

class CanvasGroupSlider;

// The in-app banner: each push vibrates the device and slides its headline and text in for 6 s; a tap
// slides it out and opens what the push is about.
class BannerNotification : public Singleton<BannerNotification> {
public:
    static constexpr double shownSeconds = 6.0;

    engine::Ref<CanvasGroupSlider> notificationBanner;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> description;

    void OnFirebaseNotificationReceived(const NotificationData& record);
    void SetupOnClickActions(const NotificationData& record);
    void RemoveButtonListeners();

protected:
    void OnCreate() override;

private:
    engine::Routine Show(NotificationData record);
};

}  // namespace quorrix
