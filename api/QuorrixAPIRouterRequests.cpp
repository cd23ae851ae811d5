// The request operations of QuorrixAPIRouter: method, address, fields and authorisation of each.
#include <nlohmann/json.hpp>

#include "api/QuorrixAPIRouter.h"
#include "common/RoutineHelper.h"
#include "engine/core/Log.h"
#include "engine/net/PercentEncoding.h"

namespace quorrix {
namespace {

using engine::WebForm;
using engine::WebRequest;

// The elements of an initializer list are const, so the values are bound by reference here and
// cannot be moved out.
WebForm Form(std::initializer_list<std::pair<const char*, std::string>> fields) {
    WebForm form;
    for (const auto& [name, value] : fields) form.AddField(name, value);
    return form;
}

// The upload record names where the video is stored; only its file name, type and size go to the log.
std::string LoggableScanPost(const std::string& json) {
    // With exceptions switched off, malformed text yields a discarded value, for which is_object()
    // is false, so bad input ends in the placeholder instead of a throw.
    nlohmann::json record = nlohmann::json::parse(json, nullptr, false);
    if (!record.is_object()) return "(not a JSON object)";
    // Erasing an absent key does nothing, so a record need not hold all three. Only the parsed
    // copy changes; the caller's json stays whole.
    for (const char* secret : {"url", "handle", "key"}) record.erase(secret);
    return record.dump();
}

}  // namespace

// Goes through Start, not SendAuthorised, because there is no session yet. The answer is not
// stored here either: the caller has to read it in onSuccess and pass the user to SetLoggedUser
// before authorised requests can go out.
void QuorrixAPIRouter::SendLoginRequest(const std::string& username, const std::string& password,
                                        FailureCallback onFailure, SuccessCallback onSuccess) {
    // The device is found before onFailure is moved away. On an unknown platform the callback has
    // already run, so returning keeps it to a single call.
    std::optional<std::string> device = DeviceOrFailure(onFailure);
    if (!device) return;
    Start(WebRequest::Post(fullPath_ + "v2" + "/token",
                           Form({{"username", username}, {"password", password}, {"device", *device}})),
          std::move(onFailure), std::move(onSuccess));
}

// Like login, it sends no bearer header and leaves the session untouched, so a successful
// registration alone does not make ValidateLogin pass.
void QuorrixAPIRouter::SendRegisterRequest(const std::string& username, const std::string& email,
                                           const std::string& password, FailureCallback onFailure,
                                           SuccessCallback onSuccess) {
    std::optional<std::string> device = DeviceOrFailure(onFailure);
    if (!device) return;
    Start(WebRequest::Post(fullPath_ + "v1/register", Form({{"username", username},
                                                             {"email", email},
                                                             {"password", password},
                                                             {"device", *device}})),
          std::move(onFailure), std::move(onSuccess));
}

// The username argument is posted under the field name "email". No session is asked for, since a
// user who has lost the password cannot open one.
void QuorrixAPIRouter::SendRecoverPasswordRequest(const std::string& username, FailureCallback onFailure,
                                                  SuccessCallback onSuccess) {
    Start(WebRequest::Post(fullPath_ + "v1/resetpassword", Form({{"email", username}})), std::move(onFailure),
          std::move(onSuccess));
}

// The two strings are percent-encoded because an "&" or "=" inside them would otherwise split the
// query: "a&b" travels as "a%26b". The numbers are plain decimal and need no encoding.
void QuorrixAPIRouter::SendExploreRequest(int page, int quorrix, int favorites, const std::string& popularity,
                                          const std::string& time, FailureCallback onFailure,
                                          SuccessCallback onSuccess) {
    // The request object is built before the session is checked, so without a session it is made
    // and then dropped unsent.
    SendAuthorised(WebRequest::Get(fullPath_ + "v4/explore/?paged=" + std::to_string(page) +
                                   "&qrx=" + std::to_string(quorrix) + "&fav=" + std::to_string(favorites) +
                                   "&most=" + engine::PercentEncode(popularity) +
                                   "&time=" + engine::PercentEncode(time)),
                   std::move(onFailure), std::move(onSuccess));
}

// The four state arguments are written into the query as given, with no range check; the shorter
// overload passes 1 for each of them.
void QuorrixAPIRouter::SendMyScenesRequest(int page, int completedScenes, int needPayUploadScenes,
                                           int processingScenes, int failedScenes, FailureCallback onFailure,
                                           SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Get(fullPath_ + "v4/user/previews?paged=" + std::to_string(page) +
                                   "&completed=" + std::to_string(completedScenes) +
                                   "&need_pay_upload=" + std::to_string(needPayUploadScenes) +
                                   "&processing=" + std::to_string(processingScenes) +
                                   "&failed=" + std::to_string(failedScenes)),
                   std::move(onFailure), std::move(onSuccess));
}

// Asks for scenes in all four states: page 2 gives
// "paged=2&completed=1&need_pay_upload=1&processing=1&failed=1".
void QuorrixAPIRouter::SendMyScenesRequest(int page, FailureCallback onFailure, SuccessCallback onSuccess) {
    SendMyScenesRequest(page, 1, 1, 1, 1, std::move(onFailure), std::move(onSuccess));
}

// The file type is fixed to "fbx". The answer reaches onSuccess unparsed, and a caller that needs
// it later must copy it there, because the request ends with the routine.
void QuorrixAPIRouter::SendDownloadScanFBXRequest(int scanId, FailureCallback onFailure, SuccessCallback onSuccess) {
    // "android" on every platform, unlike login and registration.
    SendAuthorised(WebRequest::Post(fullPath_ + "v2/downloadfile/", Form({{"scan_id", std::to_string(scanId)},
                                                                          {"file_type", "fbx"},
                                                                          {"device", "android"}})),
                   std::move(onFailure), std::move(onSuccess));
}

// The router keeps no list of scenes, so a caller that shows one has to drop the deleted entry
// itself, in onSuccess.
void QuorrixAPIRouter::SendDeleteScanRequest(int scanId, FailureCallback onFailure, SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Post(fullPath_ + "v2/deletescan/", Form({{"scan_id", std::to_string(scanId)}})),
                   std::move(onFailure), std::move(onSuccess));
}

// The id goes into the query under "scan_id", although the parameter is named sceneId; as a number
// it needs no encoding.
void QuorrixAPIRouter::SendSceneRequest(int sceneId, FailureCallback onFailure, SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Get(fullPath_ + "v2/getviewersettings/?scan_id=" + std::to_string(sceneId)),
                   std::move(onFailure), std::move(onSuccess));
}

// The id is posted as "scene_id", where the neighbouring operations use "scan_id". The service
// toggles the like, so sending the request twice undoes it; a repeat after an unclear failure may
// reverse the user's choice.
void QuorrixAPIRouter::SendLikeRequest(const std::string& scanId, FailureCallback onFailure,
                                       SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Post(fullPath_ + "v1/ratescan/", Form({{"scene_id", scanId}})), std::move(onFailure),
                   std::move(onSuccess));
}

// Sends the wanted state itself, "1" for public and "0" for not, unlike the explore toggle below,
// which names no state.
void QuorrixAPIRouter::SendSetUploadPrivacy(const std::string& scanId, bool newValue, FailureCallback onFailure,
                                            SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Post(fullPath_ + "v2/accessupdate/",
                                    Form({{"scan_id", scanId}, {"public", newValue ? "1" : "0"}})),
                   std::move(onFailure), std::move(onSuccess));
}

// Only the id is sent, so the request cannot say which state is wanted. A caller that needs a
// certain state has to know the current one first.
void QuorrixAPIRouter::SendToggleScanExplorePrivacy(const std::string& scanId, FailureCallback onFailure,
                                                    SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Post(fullPath_ + "v2/exploreupdate/", Form({{"scan_id", scanId}})),
                   std::move(onFailure), std::move(onSuccess));
}

// The text is handed to the form unchanged, empty text included; the percent-encoding used for
// query values is not applied to form fields here.
void QuorrixAPIRouter::SendEditScanDescriptionRequest(const std::string& scanId, const std::string& newValue,
                                                      FailureCallback onFailure, SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Post(fullPath_ + "v2/scanexerpt/", Form({{"scan_id", scanId}, {"text", newValue}})),
                   std::move(onFailure), std::move(onSuccess));
}

// The new name travels in the field "title". No check is made for an empty name, so a caller that
// wants to forbid one must do so before calling.
void QuorrixAPIRouter::SendRenameScanRequest(const std::string& scanId, const std::string& newName,
                                             FailureCallback onFailure, SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Post(fullPath_ + "v2/renamescan/", Form({{"scan_id", scanId}, {"title", newName}})),
                   std::move(onFailure), std::move(onSuccess));
}

// Does not fill loggedUserData_: the caller parses the body in onSuccess and stores the record
// with SetLoggedUserData.
void QuorrixAPIRouter::SendGetUserDataRequest(FailureCallback onFailure, SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Get(fullPath_ + "v2/getuserdata"), std::move(onFailure), std::move(onSuccess));
}

// The token argument is form data and separate from the session's bearer token, which Authorise
// puts in the header.
void QuorrixAPIRouter::SendPostNotificationToken(const std::string& token, FailureCallback onFailure,
                                                 SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Post(fullPath_ + "v1/notificationtoken", Form({{"token", token}})),
                   std::move(onFailure), std::move(onSuccess));
}

// fullPath_ holds no API version, so each operation names its own, and they differ: v1 for
// registration, v2 for login, v3 here and v4 for explore.
void QuorrixAPIRouter::SendGetUserNotifications(FailureCallback onFailure, SuccessCallback onSuccess) {
    SendAuthorised(WebRequest::Get(fullPath_ + "v3/notificationslist"), std::move(onFailure), std::move(onSuccess));
}

// The null progress callback is skipped by PromiseLoadingRoutine. No handle is returned, so a
// caller that may want to stop the upload needs the other overload.
void QuorrixAPIRouter::SendFilestackUploadRequest(const std::string& fileName, const std::string& mimeType,
                                                  std::string data, FailureCallback onFailure,
                                                  SuccessCallback onSuccess) {
    SendFilestackUploadRequest(fileName, mimeType, std::move(data), nullptr, std::move(onFailure), std::move(onSuccess));
}

// Neither checks the session nor adds the bearer header: the file store is addressed by the key
// inside filestackUploadURL_, and the user's token is not sent to it.
engine::RoutineHandle QuorrixAPIRouter::SendFilestackUploadRequest(const std::string& fileName,
                                                                   const std::string& mimeType, std::string data,
                                                                   ProgressCallback onUploadProgress,
                                                                   FailureCallback onFailure, SuccessCallback onSuccess) {
    WebForm form;
    // The data is moved, here and in the overload above, so that a large file is not copied on its
    // way into the form.
    form.AddBinaryData("fileUpload", std::move(data), fileName, mimeType);
    return RoutineHelper::StartRoutine(PromiseLoadingRoutine(WebRequest::Post(filestackUploadURL_, std::move(form)),
                                                             &WebRequest::UploadProgress, std::move(onUploadProgress),
                                                             std::move(onFailure), std::move(onSuccess)));
}

// The json goes out whole in the field "fs", while the log gets the reduced form from
// LoggableScanPost. The publicUpload text is passed on as given.
void QuorrixAPIRouter::SendPostNewScanRequest(const std::string& json, const std::string& publicUpload,
                                              FailureCallback onFailure, SuccessCallback onSuccess) {
    auto request = WebRequest::Post(fullPath_ + "v1/createscene", Form({{"android", "1"},
                                                                        {"fs", json},
                                                                        {"device_model", settings_.deviceModel},
                                                                        {"android_app_version", settings_.appVersion},
                                                                        {"public", publicUpload}}));
    // Authorise is called directly instead of through SendAuthorised so that the log line below is
    // written only for a request that is really started.
    if (!Authorise(*request, onFailure)) return;
    engine::Log::Warning("fs: " + LoggableScanPost(json) + " \n device_model: " + settings_.deviceModel + " \n " +
                         "android_app_version" + ": " + settings_.appVersion + " \n public: " + publicUpload);
    // Start is enough here, since the bearer header was added above.
    Start(std::move(request), std::move(onFailure), std::move(onSuccess));
}

}  // namespace quorrix
