#pragma once

#include "api/QuorrixAPIRouter.h"
#include "app/NotificationData.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

#include <string>

namespace engine {
class Button;
class RawImage;
class Text;
}  // namespace engine

namespace quorrix {

// One row of the inbox: the headline in bold and the text, a grey age kept fresh while the page is shown,
// the scan's thumbnail and a button that acts on the notification's type.
class NotificationInboxItem : public engine::Behaviour {
public:
    engine::Ref<engine::RawImage> thumbnail;
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Button> checkButton;
    engine::Ref<QuorrixAPIRouter> apiRouter;
    NotificationData notification;
    std::string notificationDescription;
    bool imageLoaded = false;

    void Setup(const NotificationData& record);
    void SetupCheckButton();
    void SetTimeStamp();
    void ReloadThumbnail();

protected:
    void OnCreate() override;

private:
    void LoadThumbnail();
    engine::Routine UpdateTimeStamp();
};

}  // namespace quorrix
