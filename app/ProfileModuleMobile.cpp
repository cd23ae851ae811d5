/*
 * Requests the user's record, hands it to the router to keep, and fills the page from what the
 * router then holds. Success runs through parsing, storing and SetProfileData; a failed request
 * ends in the shared modal. The texts are filled first and both dials last.
 */
#include "app/ProfileModuleMobile.h"

#include "app/MenuScreens.h"
#include "app/NavigationController.h"
#include "app/TimeSpanText.h"
#include "common/DebugHandler.h"
#include "engine/core/Log.h"
#include "engine/json/JsonRecord.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "overlays/ModalCanvas.h"

#include <cmath>

namespace quorrix {
namespace {

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

// A dial: the bar filled by the share, the tick turned a full circle at 0 % and upright at 100 %.
void SetDial(const engine::Ref<engine::UiImage>& bar, const engine::Ref<engine::RectTransform>& tick, int percent) {
    if (bar) bar->fillAmount = static_cast<float>(percent) / 100.0f;
    // At 75 % the bar fills to 0.75 and the tick turns 25 * 3.6 = 90 degrees. Above 100 % the
    // absolute value keeps the turn positive, so 110 % gives 36 degrees, just as 90 % does.
    const float turn = std::abs(static_cast<float>(percent) - 100.0f) * 3.6f;
    if (tick) tick->transform().SetLocalEulerAngles({0.0f, 0.0f, turn});
}

}  // namespace

void ProfileModuleMobile::OnCreate() {
    NavigationController::OnScreenOpen.Subscribe(*this, [this](MenuScreens page) {
        if (page == MenuScreens::MyProfile) UpdateUserData();
    });
}

void ProfileModuleMobile::UpdateUserData() {
    if (!router) return;
    // The answer may come after the page is gone, so the success callback tests this reference
    // first. The failure callback uses only the modal and needs none.
    const engine::Ref<ProfileModuleMobile> self(this);
    router->SendGetUserDataRequest(
        [](const ErrorResponse& error) {
            ModalCanvas& modal = ModalCanvas::Instance();
            modal.HideLoading();
            // The record's line (message, else text): a service error carries its words in the message.
            modal.ShowMessage("User Data Request Error", error.Text(), true);
        },
        [self](const engine::WebRequest& response) {
            if (!self) return;
            engine::Result<UserData> data = engine::FromJson<UserData>(response.Text());
            if (!data) {
                engine::Log::Warning("The user data answer cannot be read: " + data.error());
                return;
            }
            // Stored before it is read back: the page shows the router's record, as the local one
            // has been moved from.
            self->router->SetLoggedUserData(std::move(*data));
            self->SetProfileData(*self->router->LoggedUserData());
        });
}

void ProfileModuleMobile::SetProfileData(const UserData& data) {
    const std::pair<const char*, std::string> logged[] = {
        {"ActivePeriod", data.ActivePeriod()},
        {"Addons", nlohmann::json(data.Addons()).dump()},
        {"AvailableDownload", data.AvailableDownload()},
        {"AvailableUpload", data.AvailableUpload()},
        {"DownloadsPercent", std::to_string(data.DownloadsPercent())},
        {"Fullname", data.Fullname()},
        {"RemainingDownload", data.RemainingDownload()},
        {"RemainingUpload", data.RemainingUpload()},
        {"UploadsPercent", std::to_string(data.UploadsPercent())},
        {"UserPlanName", data.UserPlanName()},
    };
    // Logged before any label changes, so the log has these values even when a duration below
    // cannot be read.
    for (const auto& [field, value] : logged) DebugHandler::Log(std::string(field) + " " + value, DebugLevel::All);

    SetText(activePeriod, data.ActivePeriod());
    SetText(activeSubscription, data.UserPlanName());
    SetText(upload_remainingTime, data.RemainingUpload());
    const engine::Result<std::string> uploadUsed = UsedTimeText(data.AvailableUpload(), data.RemainingUpload());
    // A bad upload duration ends the fill here: period, plan and remaining upload are already new,
    // while the used upload time, the download texts and the dials keep their old values.
    if (!uploadUsed) return engine::Log::Warning("The profile cannot show the upload time: " + uploadUsed.error());
    SetText(upload_totalTime, *uploadUsed);
    SetText(download_remainingTime, data.RemainingDownload());
    const engine::Result<std::string> downloadUsed = UsedTimeText(data.AvailableDownload(), data.RemainingDownload());
    if (!downloadUsed)
        return engine::Log::Warning("The profile cannot show the download time: " + downloadUsed.error());
    SetText(download_totalTime, *downloadUsed);
    SetDial(upload_bar, uploadTick, data.UploadsPercent());
    SetDial(download_bar, downloadTick, data.DownloadsPercent());
}

}  // namespace quorrix
