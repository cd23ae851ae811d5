#pragma once

#include "api/QuorrixAPIRouter.h"
#include "api/UserData.h"
#include "engine/core/Object.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class RectTransform;
class Text;
class UiImage;
}  // namespace engine

namespace quorrix {

// The profile page: fetches the user's plan and usage each time the page opens and shows it with two dials.
class ProfileModuleMobile : public engine::Behaviour {
public:
    engine::Ref<QuorrixAPIRouter> router;
    engine::Ref<engine::Text> activePeriod;
    engine::Ref<engine::Text> activeSubscription;
    engine::Ref<engine::Text> upload_remainingTime;
    engine::Ref<engine::Text> upload_totalTime;
    engine::Ref<engine::Text> download_remainingTime;
    engine::Ref<engine::Text> download_totalTime;
    engine::Ref<engine::UiImage> upload_bar;
    engine::Ref<engine::UiImage> download_bar;
    engine::Ref<engine::RectTransform> uploadTick;
    engine::Ref<engine::RectTransform> downloadTick;

    void UpdateProfile() { UpdateUserData(); }
    void UpdateUserData();
    // Fills the page from the router's record; a duration that is not a time span stops it at that field.
    void SetProfileData(const UserData& data);

protected:
    void OnCreate() override;
};

}  // namespace quorrix
